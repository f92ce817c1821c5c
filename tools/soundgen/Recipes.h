#pragma once

#include <string>
#include <vector>

// How each of the game's sounds is made.
namespace soundgen {

struct Sound {
    int channels = 1;
    std::vector<double> interleaved;
};

struct Recipe {
    std::string name; // also the file name, without ".wav"
    Sound (*make)();
};

const std::vector<Recipe>& recipes();

} // namespace soundgen
