// Texts left English in a translated picture: the English run keeps each window's texts in a
// file beside its picture, and a translated run looks up its own texts there.
#pragma once

#include "support/WindowTexts.h"

#include <string>
#include <vector>

// Keeps the texts of one English picture in File, one per line.
void SaveEnglishTexts(const std::wstring &file, const std::vector<TShownText> &texts);

// The wording (IsWording) among Texts that the English picture kept in File shows too, as
// "'text' (control)" lines; none when the English picture has no file.
std::vector<std::wstring> TextsLeftEnglish(const std::wstring &file,
                                           const std::vector<TShownText> &texts);
