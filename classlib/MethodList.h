// Event handlers as comparable (object, member function) pairs, and lists of them for events
// that several listeners join and leave.
//
// The event rule, for components and for every other class alike:
// - A single handler is a std::function whose first argument is the sender: TObject *Sender
//   (TNotifyHandler when there is nothing else) in every TObject, components or not
//   (persistent objects, collections, string lists, image-list change links). A class that is
//   not a TObject (sockets, servers, the pipe server) passes itself by reference instead:
//   std::function<void(TServerSocket &Server, TServerClientSocket &Client)>.
// - An event with data passes one event record, or the few arguments its Part names; an answer
//   comes back through a field of the record or a reference argument (bool &Handled).
// - A list of listeners that join and leave is a TMethodList (or a TMethodListOf of another
//   signature) of TMethods; a listener leaves it before it goes.
// - Nobody listening is no error: an empty TMethod, or a list without entries, does nothing when
//   called; a std::function event is raised only through "if (OnX) OnX(this, ...)".
// - An event runs on the GUI thread unless its declaration names another thread.
// - A function that a class calls to get its work done (a storage hook, a source of values, a
//   seam for tests) is not an event and takes no sender.
#pragma once

#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class TObject;

using TNotifyHandler = std::function<void(TObject *sender)>;

template <class Sig> class TMethod;

// One event handler: a member function and the object it is called on. Two handlers are equal
// when both the member and the object are equal; an empty handler is false.
template <class R, class... A> class TMethod<R(A...)> {
public:
    TMethod() = default;
    template <class C, class K>
    requires std::is_base_of_v<K, C> TMethod(C *object, R (K::*member)(A...))
        : FData(static_cast<K *>(object)) {
        static_assert(sizeof(member) <= sizeof(FCode), "member pointer too large");
        std::memcpy(FCode, &member, sizeof(member));
        FInvoke = &Invoke<K>;
    }

    explicit operator bool() const { return FInvoke != nullptr && FData != nullptr; }
    // An empty handler does nothing (also one put into a std::function event by mistake).
    R operator()(A... args) const {
        if (!FInvoke) return R();
        return FInvoke(*this, std::forward<A>(args)...);
    }
    bool operator==(const TMethod &other) const {
        return FData == other.FData && std::memcmp(FCode, other.FCode, sizeof(FCode)) == 0;
    }
    // The object the handler is called on (for dropping handlers of an object being freed).
    const void *Data() const { return FData; }

private:
    template <class K> static R Invoke(const TMethod &m, A... args) {
        R (K::*member)(A...);
        std::memcpy(&member, m.FCode, sizeof(member));
        return (static_cast<K *>(m.FData)->*member)(std::forward<A>(args)...);
    }

    void *FData = nullptr;
    alignas(void *) unsigned char FCode[2 * sizeof(void *)] = {};
    R (*FInvoke)(const TMethod &, A...) = nullptr;
};

// The event of most notifications: the sender only.
using TNotifyEvent = TMethod<void(TObject *)>;

// Listeners of one event, called in the order they were added. Adding, finding and removing
// keep the order of the others; the same handler may be added twice.
template <class Sig> class TMethodListOf {
public:
    using TMethodType = TMethod<Sig>;

    int Add(const TMethodType &method) {
        FItems.push_back(method);
        return static_cast<int>(FItems.size()) - 1;
    }
    int IndexOf(const TMethodType &method) const {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == method) return static_cast<int>(i);
        return -1;
    }
    // Removes the first equal entry; false when there was none.
    bool Remove(const TMethodType &method) {
        int i = IndexOf(method);
        if (i < 0) return false;
        FItems.erase(FItems.begin() + i);
        return true;
    }
    const TMethodType &GetMethod(int index) const { return FItems.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

    // Calls every listener present when the call starts, first to last. A listener removed by an
    // earlier one during the call is not called; one added during the call waits for the next.
    template <class... Args> void Call(Args &&...args) const {
        std::vector<TMethodType> snapshot = FItems;
        for (const auto &m : snapshot)
            if (IndexOf(m) >= 0) m(args...);
    }

    // Calls the listeners as Call does, but asks Stop() before each one and ends as soon as it
    // says true: for chains in which one listener can take an event for all (a Handled flag).
    template <class TStop, class... Args> void CallUntil(TStop stop, Args &&...args) const {
        std::vector<TMethodType> snapshot = FItems;
        for (const auto &m : snapshot) {
            if (stop()) return;
            if (IndexOf(m) >= 0) m(args...);
        }
    }

private:
    std::vector<TMethodType> FItems;
};

using TMethodList = TMethodListOf<void(TObject *)>;
