// Freeing the objects that plain lists and string lists point to.
#pragma once

#include "classlib/StringList.h"

#include <vector>

// Frees every object of the list, last first, then empties it.
template <class T> void FreeListObjects(std::vector<T *> &list) {
    while (!list.empty()) {
        T *item = list.back();
        list.pop_back();
        delete item;
    }
}

// Frees the objects and the list itself and clears the variable; nothing when it is unset.
template <class T> void FreeListAndObjects(std::vector<T *> *&list) {
    if (!list) return;
    FreeListObjects(*list);
    delete list;
    list = nullptr;
}

// Frees the object of every line, last first, then empties the list.
void FreeStringsObjects(TStrings &strings);
void FreeStringsAndObjects(TStrings *&strings);
