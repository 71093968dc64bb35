#pragma once

namespace common {

// The keys live in Documents/<kKeyFolderName>/<kKeySubfolderName>.
inline constexpr char kKeyFolderName[] = "VELDORAN2";
inline constexpr char kKeySubfolderName[] = "Clefs2";

}
