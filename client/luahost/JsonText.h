#pragma once
// How a JSON member reads as text where the client takes answers by member name: a string unchanged, an integer
// in decimal, true/false as "True"/"False", other numbers in the shortest form ("616", "1.5"), null as "", arrays
// and objects as compact JSON.

#include <nlohmann/json.hpp>

#include <string>

namespace velko {

std::string JsonText(const nlohmann::json& value);

}  // namespace velko
