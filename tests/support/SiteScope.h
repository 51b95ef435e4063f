// The product's web site set for one test and put back after it.
#pragma once

#include <string>

#include "controls/WebLinks.h"

class TSiteScope {
public:
    explicit TSiteScope(const std::wstring &site) : FSaved(ProductWebSite()) {
        SetProductWebSite(site);
    }
    ~TSiteScope() { SetProductWebSite(FSaved); }
    TSiteScope(const TSiteScope &) = delete;
    TSiteScope &operator=(const TSiteScope &) = delete;

private:
    std::wstring FSaved;
};
