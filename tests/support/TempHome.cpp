/*
 * Makes a fresh folder under /tmp, points HOME at it and builds as much of the key folder's path
 * as the layout asks for. The constructor remembers the previous HOME and the destructor deletes
 * the folder and puts that value back. HOME belongs to the whole process, so objects whose
 * lifetimes overlap must end in reverse order.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

TempHome::TempHome(Layout layout)
{
    // A writable array is needed, because mkdtemp replaces the X characters in place with the name
    // it chose.
    char pattern[] = "/tmp/vumo-home-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    // The value is copied, since the pointer from getenv may not outlive the setenv below. The
    // flag tells an unset HOME from an empty one, so that the destructor can restore either.
    if (const char* home = std::getenv("HOME")) {
        m_hadHome = true;
        m_previousHome = home;
    }
    setenv("HOME", m_path.c_str(), 1);
    // The Documents folder must come from HOME, not from a desktop setting.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");

    const fs::path documents = fs::path(m_path) / "Documents";
    switch (layout) {
    case Layout::NoDocuments:
        break;
    case Layout::DocumentsOnly:
        fs::create_directories(documents);
        break;
    case Layout::VendorFolderOnly:
        fs::create_directories(documents / "VELDORAN2");
        break;
    case Layout::KeyFolderIsAFile:
        fs::create_directories(documents / "VELDORAN2");
        // A plain file takes the folder's name, so the path exists but cannot be used as a folder.
        std::ofstream(documents / "VELDORAN2" / "Clefs2") << "not a folder";
        break;
    case Layout::KeyFolder:
        fs::create_directories(documents / "VELDORAN2" / "Clefs2");
        break;
    }
}

TempHome::~TempHome()
{
    // With an error code, remove_all reports a failure there and does not throw out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
    if (m_hadHome)
        setenv("HOME", m_previousHome.c_str(), 1);
    else
        unsetenv("HOME");
}

std::string TempHome::KeyFolderPath() const
{
    return (fs::path(m_path) / "Documents" / "VELDORAN2" / "Clefs2").string();
}

std::string TempHome::AddKey(const std::string& name, const std::string& text) const
{
    const std::string path = (fs::path(KeyFolderPath()) / name).string();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the path is returned. The key folder must already exist, as it is not created here.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string TempHome::KeyText(std::size_t characters, char seed)
{
    std::string text(characters, seed);
    // Steps through the capital letters by 7: seed 'A' (65) gives 65 % 26 = 13, so 'N', then 'U',
    // then 'B'. The pattern repeats after 26 characters.
    for (std::size_t i = 0; i < characters; ++i)
        text[i] = char('A' + (seed + i * 7) % 26);
    return text;
}

std::string keyNameForThisYear(const std::string& stem)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 2026 gives "126".
    return stem + "." + std::to_string(local.tm_year) + ".key";
}

}
