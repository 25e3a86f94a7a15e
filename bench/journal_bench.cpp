// Saving and showing a full 45000-character page through the journal window,
// with its progress bar, message processing and repaints, offscreen.

#include "data/codepage.h"
#include "data/entry_files.h"
#include "data/text_cipher.h"
#include "data/user_folders.h"
#include "forms/app_state.h"
#include "forms/journal.h"
#include "lib/acl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// EarlierDay dates the page already on disk in BM_ShowFullPage, so its file name can never equal a
// page name made with Today.
const QString Today = QStringLiteral("August  8, 2009   Saturday");
const QString EarlierDay = QStringLiteral("July  1, 2009   Wednesday");

// Lines of prose up to exactly 45000 characters, each line break counting two.
QString FullPage()
{
    const QString line = QStringLiteral("Dear diary, today the wind came from the west and the garden smelled of rain.");
    QString text;
    // QString::size counts each '\n' once, and count adds it again, so every line costs its length
    // plus two, as it would when stored with CR LF; the loop stops before that stored length would
    // pass MaxLength.
    while (text.size() + text.count(u'\n') + line.size() + 2 <= JournalEditor::MaxLength)
        text += line + u'\n';
    // The padding is MaxLength less the stored length so far, so the page ends in 'x' with no line
    // break and stores at exactly MaxLength.
    text += QString(JournalEditor::MaxLength - int(text.size() + text.count(u'\n')), u'x');
    return text;
}

void PrepareUserFolder(const QString &root)
{
    // The program's global paths and status file are pointed into the temporary root; the user
    // folder path ends in '/'.
    QDir().mkpath(root + "app");
    QDir().mkpath(root + "config");
    appPaths().AppFolder = root + "app/";
    appPaths().WindowsFolder = root + "config/";
    statusValues().StatusFile = root + "app/quillory.kv";
    statusValues().StatusFolder = root + "app/";

    signIn().UserFolder = appPaths().AppFolder + "Ann's folder/";
    signIn().TodayText = Today;
    signIn().SignedIn = true;
    QDir().mkpath(SetupFolder(signIn().UserFolder));
    QDir().mkpath(EntriesFolder(signIn().UserFolder));
    // The password file is written as plain bytes and is not enciphered; it exists only so the
    // user folder holds one.
    QFile password(PasswordFilePath(signIn().UserFolder));
    password.open(QIODevice::WriteOnly);
    password.write("password file");
}

std::unique_ptr<Tfmjournal> OpenJournal()
{
    auto journal = std::make_unique<Tfmjournal>();
    journal->show();
    // Processing events after show lets the pending show and paint events run before any timing
    // starts.
    QCoreApplication::processEvents();
    return journal;
}

void BM_SaveFullPage(benchmark::State &state)
{
    QTemporaryDir root;
    PrepareUserFolder(root.path() + "/");
    const auto journal = OpenJournal();
    journal->rtdiary->setPlainText(FullPage());
    for (auto _ : state)
        journal->BtnSaveClick();
    state.SetItemsProcessed(state.iterations() * JournalEditor::MaxLength);
}
BENCHMARK(BM_SaveFullPage)->Unit(benchmark::kMillisecond);

void BM_ShowFullPage(benchmark::State &state)
{
    QTemporaryDir root;
    PrepareUserFolder(root.path() + "/");
    TextCipher cipher;
    cipher.EncodeMode = true;
    QFile page(EntriesFolder(signIn().UserFolder) + "/" + PageName(1, EarlierDay) + ".jnl");
    page.open(QIODevice::WriteOnly);
    // The page is stored the way a saved one is: '\n' becomes CR LF, the text is converted to
    // Windows-1252 and enciphered from the seed.
    page.write(TransformWholeText(cipher, ToAnsi(QString(FullPage()).replace(u'\n', QStringLiteral("\r\n")))));
    page.close();

    const auto journal = OpenJournal();
    journal->btnreadClick();
    for (auto _ : state)
        journal->btnbackClick(); // page 0 again: read, decipher and show it
    // The check runs once, after the loop, on the last page shown.
    if (journal->rtdiary->StoredLength() != JournalEditor::MaxLength)
        state.SkipWithError("the page was not shown whole");
    state.SetItemsProcessed(state.iterations() * JournalEditor::MaxLength);
}
BENCHMARK(BM_ShowFullPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before QApplication is constructed; the config folder goes into
    // the temporary home, and the runtime folder is set only when none is given.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    SetProgramEndAction([] {});

    // QApplication has already taken its own arguments from argv; the benchmark library then takes
    // its flags, and anything left over ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
