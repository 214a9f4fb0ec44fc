// NoInitAllocator.h -- an allocator whose vectors leave new elements of
// trivial types uninitialised on resize, for large buffers that are always
// written before they are read (the engine's text buffers, tables read
// from files): zeroing them first would touch every page for nothing.
#pragma once
#include <memory>
#include <new>
#include <type_traits>

template <typename T>
class CNoInitAllocator : public std::allocator<T>
{
public:
    template <typename U>
    struct rebind
    {
        using other = CNoInitAllocator<U>;
    };
    CNoInitAllocator() = default;
    template <typename U>
    CNoInitAllocator(const CNoInitAllocator<U>&) noexcept
    {
    }
    virtual ~CNoInitAllocator() = default;

    // Default construction: nothing for trivial types.
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
