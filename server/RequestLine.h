#pragma once

#include <string>

// The part of a request the key server looks at: the line before the first
// CR (LF is an ordinary character there), split at single blanks.
struct RequestLine {
    std::string method;
    std::string target;

    static RequestLine Parse(const std::string& arrival);
};

// The n-th field (from 1) of `text` split at `separator`; two separators in
// a row enclose an empty field, and a field past the last is empty.
std::string nthField(const std::string& text, char separator, std::size_t n);
