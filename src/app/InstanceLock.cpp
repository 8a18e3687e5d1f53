/*
 * Holds a lock file in the documents folder for as long as the object lives, and words the message
 * for a start that finds it taken. The constructor makes the only attempt, so acquired() is
 * settled from then on.
 */
#include "app/InstanceLock.h"

#include <QLockFile>
#include <QString>

namespace rodozidi {

InstanceLock::InstanceLock(const std::string& documentsFolder)
    : m_lock(std::make_unique<QLockFile>(QString::fromStdString(documentsFolder + "/rodozidi.lock"))), m_folder(documentsFolder)
{
    // A lock left by a process that died is taken over.
    m_lock->setStaleLockTime(0);
    // No waiting: a folder in use is refused at once.
    m_acquired = m_lock->tryLock(0);
    if (!m_acquired) {
        qint64 pid = 0;
        QString host, app;
        // If the holder cannot be read, m_holder stays 0 and refusal() leaves the process out.
        if (m_lock->getLockInfo(&pid, &host, &app))
            m_holder = pid;
    }
}

// Defined here because unique_ptr needs the complete QLockFile to delete it.
InstanceLock::~InstanceLock() = default;

std::string InstanceLock::refusal() const
{
    std::string text = "rodozidi is already running with the drawings in " + m_folder;
    if (m_holder > 0)
        text += " (process " + std::to_string(m_holder) + ")";
    return text + ". Switch to that window, or close it before starting again.";
}

} // namespace rodozidi
