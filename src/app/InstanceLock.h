// One running program per documents folder: a second start while one runs
// would write the same journal. The lock file lives in the documents folder
// and is released when the process ends, also when it dies.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace rodozidi {

class InstanceLock {
public:
    explicit InstanceLock(const std::string& documentsFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another running program holds the folder.
    bool acquired() const { return m_acquired; }
    // The process that holds it, 0 when unknown.
    long long holder() const { return m_holder; }
    // What the person is told when the start is refused.
    std::string refusal() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired { false };
    long long m_holder { 0 };
    std::string m_folder;
};

} // namespace rodozidi
