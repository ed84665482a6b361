#pragma once

#include "app/widgets/MainWindow.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "support/TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// The program's main window on a fresh database, with settings that pass every start-up
// check and name a school of its own (texts and logo, no placeholders of a new
// installation), and the common data folder in a temporary folder. Tests add their students with
// addStudent() before window() first makes the window.
class MainWindowFixture : public ::testing::Test
{
protected:
    MainWindowFixture();
    void TearDown() override;

    // Inserts a student who is not archived; returns the new ID.
    int addStudent(const QString &vorname, const QString &name, const QString &klasse = QString(),
                   const QDate &born = QDate(2014, 3, 9));

    // Made and initialised on first use.
    MainWindow &window();

    template <typename T> T *child(const QString &name)
    {
        T *found = window().findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    TestDatabase db;
    MessageCapture messages;
    Settings settings;
    Session session;
    MainWindow::Environment environment;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace testsupport
