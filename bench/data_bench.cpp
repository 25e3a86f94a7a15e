// The journal data core at the sizes the journal window meets: the whole-text
// pass over a full editor, the page index of a long diary, and opening a page.

#include "data/entry_files.h"
#include "data/text_cipher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// FullEditorText fills to this byte count and then cuts to it exactly, so the bytes reported per
// run match the text that was transformed.
constexpr int EditorLimit = 45000;
constexpr int DiaryPages = 10000;
const QString TodayText = QStringLiteral("August  8, 2009   Saturday");

QByteArray FullEditorText()
{
    QByteArray text;
    // Each pass adds one numbered line ending in CR LF until the text reaches the limit; the
    // truncate then cuts the last line part way, leaving exactly 45000 bytes.
    for (int line = 0; text.size() < EditorLimit; ++line)
        text += "Line " + QByteArray::number(line) + " of a long day, written at length.\r\n";
    text.truncate(EditorLimit);
    return text;
}

// A diary of 10,000 pages, made once.
const QString &DiaryFolder()
{
    // The static QTemporaryDir lives until the program exits, so the 10,000 files are made once,
    // shared by every run of BuildPageIndex and removed at exit.
    static QTemporaryDir root;
    static const QString folder = [] {
        const QString journal = root.path() + "/journal";
        QDir().mkpath(journal);
        // All pages share TodayText and differ only in number; PageName writes 1 to 9 as
        // "01".."09".
        for (int n = 1; n <= DiaryPages; ++n) {
            QFile page(journal + "/" + PageName(n, TodayText) + ".jnl");
            if (page.open(QIODevice::WriteOnly))
                page.write("x");
        }
        return journal;
    }();
    return folder;
}

void WholeTextPass(benchmark::State &state)
{
    const QByteArray text = FullEditorText();
    TextCipher cipher;
    cipher.EncodeMode = true;
    int steps = 0;
    // With 45000 bytes the progress step runs before indexes 1499, 2999, ..., 44999, so 30 times
    // per pass.
    for (auto _ : state)
        benchmark::DoNotOptimize(TransformWholeText(cipher, text, [&steps] { ++steps; }));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(WholeTextPass);

void BuildPageIndex(benchmark::State &state)
{
    const QString &folder = DiaryFolder();
    PageIndex index;
    for (auto _ : state) {
        // Build is rerun in every iteration: it lists, sorts and counts all 10,000 names, then
        // probes for this run's page number, which is 10001 at the first try.
        index.Build(folder, TodayText);
        benchmark::DoNotOptimize(index.EntryCount);
    }
    // Every name starts with "Page", which sorts before "z", so the counter should read 10000.
    state.counters["pages"] = index.EntryCount;
}
BENCHMARK(BuildPageIndex)->Unit(benchmark::kMillisecond);

void ReadAndDecipherPage(benchmark::State &state)
{
    QTemporaryDir root;
    const QString folder = root.path();
    const QString page = PageName(1, TodayText);
    TextCipher cipher;
    cipher.EncodeMode = true;
    // The page is enciphered from the seed, as every TransformWholeText starts with ResetCipher;
    // EncodeMode must then be switched off because the pass takes its direction from it.
    WriteEntryFile(folder, page, TransformWholeText(cipher, FullEditorText()));

    cipher.EncodeMode = false;
    for (auto _ : state) {
        // Enciphering keeps CR and LF unchanged and writes no zero byte, so the read stops nowhere
        // early and the line breaks stay as they are; each iteration deciphers the same 45000
        // bytes.
        const EntryRead read = ReadEntryFile(folder, page);
        benchmark::DoNotOptimize(TransformWholeText(cipher, read.text));
    }
    state.SetBytesProcessed(state.iterations() * EditorLimit);
}
BENCHMARK(ReadAndDecipherPage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
