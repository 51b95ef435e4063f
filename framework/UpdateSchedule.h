// When the program offers to look for a newer version: a pure rule on day numbers (whole days
// since 30 December 1899, local date).
#pragma once

#include <climits>

// "NextCheck" when the settings store has none.
constexpr int NoNextCheck = INT_MAX;

struct TUpdatePromptStep {
    bool Prompt = false;    // show the prompt now
    bool WriteNext = false; // store NextCheck := Next
    int Next = NoNextCheck;
};

// Never: the user asked not to be asked again. The first call (no next date) only plants the
// date; from that day on the prompt shows once and the date moves days ahead.
TUpdatePromptStep NextUpdatePromptStep(int today, bool never, int nextCheck, int days);
