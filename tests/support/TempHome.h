#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// A temporary home folder, set as HOME for as long as the object lives, with
// the key folder Documents/VELDORAN2/Clefs2 in it unless asked otherwise.
class TempHome {
public:
    enum class Layout { KeyFolder, NoDocuments, DocumentsOnly, VendorFolderOnly, KeyFolderIsAFile };

    explicit TempHome(Layout layout = Layout::KeyFolder);
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Path() const { return m_path; }
    std::string KeyFolderPath() const;

    // Writes a file of that name into the key folder; gives its path.
    std::string AddKey(const std::string& name, const std::string& text) const;
    // A key text of `characters` ASCII characters, different for each seed.
    static std::string KeyText(std::size_t characters, char seed = 'A');

private:
    std::string m_path;
    std::string m_previousHome;
    bool m_hadHome { false };
};

// The name of a key file for the current year, such as "name.126.key".
std::string keyNameForThisYear(const std::string& stem);

}
