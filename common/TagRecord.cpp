/*
 * Writes the tagged records. keyRecord and errorRecord both join the results of tag, so the format
 * is set in one place, and error texts come from a switch private to this code.
 */
#include "common/TagRecord.h"

namespace common {

namespace {

const char* errorMessage(ErrorCode code)
{
    switch (code) {
    case ErrorCode::NoPathInUrl:
        return "Aucun chemin dans l'url";
    case ErrorCode::NoKeyRequested:
        return "Aucune clef demandée !";
    case ErrorCode::KeyNotTheSelectedOne:
        return "La clef demandée n'est pas celle indiquée dans le menu de l'application de l'ordinateur !";
    case ErrorCode::KeyNotFound:
        return "La clef demandée est introuvable sur l'ordinateur !";
    case ErrorCode::KeyUnreadable:
        return "Impossible de lire la clef de l'ordinateur !";
    case ErrorCode::KeySizeInconsistent:
        return "Taille de clef de signature incohérente !";
    }
    // Reached only by a value that is no enumerator, as each of those returns above.
    return "";
}

}

std::string tag(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + value + "</" + name + ">";
}

std::string keyRecord(const std::string& keyName, const std::string& keyText)
{
    return tag("B", "1") + tag("F", keyName) + tag("D", keyText);
}

std::string errorRecord(ErrorCode code)
{
    // The enumerator's number itself is written, so KeyNotFound is sent as -43 and renumbering the
    // enum changes the answer.
    return tag("ERR", std::to_string(static_cast<int>(code))) + tag("ERRH", errorMessage(code));
}

}
