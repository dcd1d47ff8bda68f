// Arrays indexed by the enumerators of an enum class that ends with Count,
// and ranges over its enumerators.
#pragma once

#include <cstddef>

namespace core {

template <class E>
constexpr std::size_t countOf() {
    return static_cast<std::size_t>(E::Count);
}

// One T per enumerator, in their order; aggregate-initialised like a plain
// array: EnumArray<Skin, int> a = {{1, 2}}.
template <class E, class T>
struct EnumArray {
    T entries[countOf<E>()];

    constexpr T& operator[](E e) { return entries[static_cast<std::size_t>(e)]; }
    constexpr const T& operator[](E e) const { return entries[static_cast<std::size_t>(e)]; }
    constexpr T* begin() { return entries; }
    constexpr T* end() { return entries + countOf<E>(); }
    constexpr const T* begin() const { return entries; }
    constexpr const T* end() const { return entries + countOf<E>(); }
};

// The enumerators first..last in order: for (Button b : EnumRange(Button::Quit, Button::Help)).
template <class E>
class EnumRange {
public:
    constexpr EnumRange(E first, E last) : first_(static_cast<int>(first)), end_(static_cast<int>(last) + 1) {}
    struct Iterator {
        int at;
        constexpr E operator*() const { return static_cast<E>(at); }
        constexpr Iterator& operator++() {
            ++at;
            return *this;
        }
        constexpr bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    constexpr Iterator begin() const { return {first_}; }
    constexpr Iterator end() const { return {end_}; }

private:
    int first_, end_;
};

// Every enumerator of E.
template <class E>
constexpr EnumRange<E> every() {
    return EnumRange<E>(static_cast<E>(0), static_cast<E>(static_cast<int>(E::Count) - 1));
}

}  // namespace core
