// One QApplication for the whole test program, made before the first test,
// in a private profile folder and a private folder for the suite-link
// sockets: parallel test processes (and a viewer or calculation program the
// user runs) neither share the profile nor answer each other's sockets.
// QSettings fixes its folders at first use, hence before any test.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

class GuiApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QString config = dir_.filePath("config");
        const QString runtime = dir_.filePath("runtime");
        ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override { delete app_; }

  private:
    QTemporaryDir dir_;
    int argc_ = 1;
    char name_[16] = "quelta_gui";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GuiApplication);

} // namespace
