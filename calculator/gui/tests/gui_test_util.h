#pragma once
// Helpers of the widget tests: a fresh profile per test, waiting on the
// event loop, finding controls by name and recording messages.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/message_sink.h"
#include "platform_profile/profile.h"

namespace quelta_test {

// Runs the event loop until done() holds or msecs pass; done()'s last value.
inline bool WaitFor(const std::function<bool()>& done, int msecs = 30000) {
    QDeadlineTimer deadline(msecs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

template <class T> T* Find(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

inline void SetText(QObject* parent, const char* name, const QString& text) {
    if (auto* edit = Find<QLineEdit>(parent, name))
        edit->setText(text);
}

inline QString Text(QObject* parent, const char* name) {
    auto* edit = Find<QLineEdit>(parent, name);
    return edit ? edit->text() : QString();
}

inline void Click(QObject* parent, const char* name) {
    if (auto* button = Find<QPushButton>(parent, name))
        button->click();
}

// Every test starts from an empty profile and records what the program
// tells the user.
class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QFile::remove(QString::fromStdString(platform::ProfileFilePath()));
        ASSERT_TRUE(dir_.isValid());
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    std::string LastMessage() const { return messages_.empty() ? "" : messages_.back(); }

    QTemporaryDir dir_;
    std::vector<std::string> messages_;
    platform::ScopedMessageHandler recorder_{
        [this](const std::string& text) { messages_.push_back(text); }};
};

inline QString Sample(const char* name) {
    return QString(QUELTA_SAMPLES_DIR "/") + name;
}

} // namespace quelta_test
