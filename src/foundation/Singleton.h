// Records the one live instance of a global manager. The holder neither creates
// nor owns the instance: the derived object registers itself when constructed,
// unregisters when destroyed, and GetSingleton hands it out in between.
#pragma once

#include "foundation/Check.h"

template <typename T>
class Singleton
{
public:
    Singleton()
    {
        VELORAN_CHECK_AT(ms_Singleton == 0 && "Singleton constructor", "Singleton", 24);
        ms_Singleton = static_cast<T*>(this);
    }

    ~Singleton()
    {
        VELORAN_CHECK_AT(ms_Singleton != 0 && "Singleton destructor", "Singleton", 28);
        ms_Singleton = 0;
    }

    static T& GetSingleton()
    {
        VELORAN_CHECK_AT(ms_Singleton != 0 && "Singleton - GetSingleton", "Singleton", 31);
        return *ms_Singleton;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline T* ms_Singleton = nullptr;
};
