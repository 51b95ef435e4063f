// The product's name as the framework's texts show it (in place of their "%s").
#pragma once

inline constexpr wchar_t OrvixProductName[] = L"Orvix";
