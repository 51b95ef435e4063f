// Help topics and variables of one test: the topics leave the global store and the variables
// are restored when the test ends.
#pragma once

#include "framework/ContextHelpEx.h"
#include "framework/HelpTopics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class THelpFixture : public ::testing::Test {
protected:
    THelpFixture() : FSavedVariables(GlobalHelpVariables().Text()) {
        GlobalHelpVariables().Clear();
    }
    ~THelpFixture() override {
        FHelps.clear();
        GlobalHelpVariables().SetText(FSavedVariables);
    }

    // A help component holding text (lines separated by LF), already in the store.
    TContextHelpEx &AddTopics(const std::wstring &text) {
        FHelps.push_back(std::make_unique<TContextHelpEx>(nullptr));
        FHelps.back()->AppHelp().SetText(text);
        return *FHelps.back();
    }

    void SetVariables(std::initializer_list<std::pair<const wchar_t *, const wchar_t *>> values) {
        for (const auto &[name, value] : values)
            AddHelpVariable(name, value);
    }

private:
    std::wstring FSavedVariables;
    std::vector<std::unique_ptr<TContextHelpEx>> FHelps;
};
