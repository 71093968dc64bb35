#pragma once

#include <string>

namespace common {

// The answers the phone reads are tagged records "<name>value</name>"; values
// are written as they are, without escaping.
std::string tag(const std::string& name, const std::string& value);

// "<B>1</B><F>" + key name + "</F><D>" + key text + "</D>".
std::string keyRecord(const std::string& keyName, const std::string& keyText);

enum class ErrorCode {
    NoPathInUrl = -2,
    NoKeyRequested = -3,
    KeyNotTheSelectedOne = -4,
    KeyNotFound = -43,
    KeyUnreadable = -49,
    KeySizeInconsistent = -33,
};

// "<ERR>code</ERR><ERRH>message</ERRH>" with the message the phone shows.
std::string errorRecord(ErrorCode code);

}
