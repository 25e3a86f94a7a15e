// One main for every test executable: headless Qt, an English locale, and a
// program state that points only into temporary folders.

#include "test_support.h"

#include "lib/messages.h"
#include "lib/shell_open.h"
#include "forms/app_state.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test starts from a fresh program folder and no recorded messages.
class FreshProgramState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        root = std::make_unique<QTemporaryDir>();
        ResetProgramState(root->path() + "/");
        recordedMessages().clear();
        recordedMessages().onShow = nullptr;
        setMessageSink(&recordedMessages());
        ResetProgramEnd();
        SetProgramEndAction([] {}); // tests read ProgramEndRequested() instead
        openedAddresses().clear();
        SetShellOpener([](const QString &target) {
            openedAddresses() << target;
            return true;
        });
    }

private:
    std::unique_ptr<QTemporaryDir> root;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
    return RUN_ALL_TESTS();
}
