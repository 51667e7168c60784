/*
 * Creates the tests' one QApplication, on the offscreen platform unless QT_QPA_PLATFORM is already
 * set, then calls SetUpDialogs for derived environments; TearDown destroys the application.
 */
#pragma once
// One QApplication for the widget tests, offscreen whatever the environment
// says.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace richlabel_test {

class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        // Static because QApplication keeps argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "richlabel_dialog_tests";
        static char* argv[] = {name, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QApplication::instance())
            app_ = std::make_unique<QApplication>(argc, argv);
        SetUpDialogs();
    }
    void TearDown() override { app_.reset(); }
    virtual void SetUpDialogs() {}

  private:
    std::unique_ptr<QApplication> app_;
};

} // namespace richlabel_test
