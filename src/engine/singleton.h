// The program's long-lived objects (the engine core, the cursor) are built on
// first use and destroyed at exit in the reverse order of their building,
// after everything built later than them.
#pragma once

namespace UTILS {

template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance()
    {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
};

} // namespace UTILS
