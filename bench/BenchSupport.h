#pragma once

#include "app/Startup.h"
#include "base/Messages.h"
#include "data/DataModule.h"

#include <QTemporaryDir>

namespace benchsupport {

// The start-up's findings go through Messages, as in the program.
inline const Startup::Tell TELL {&Messages::information, &Messages::error};

// A data folder in a temporary directory holding a database of the current layout with
// the given number of students, and the environment that makes the data module use it.
// Message boxes are swallowed while it lives.
class Installation
{
public:
    explicit Installation(int students);
    ~Installation();

    const Startup::Environment &environment() const { return m_environment; }
    // Writes the settings file anew, so every start sees the same counter.
    void resetSettings() const;

private:
    QTemporaryDir m_root;
    Startup::Environment m_environment;
    Messages::Handler m_previousHandler;
};

} // namespace benchsupport
