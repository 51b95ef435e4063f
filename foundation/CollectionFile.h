// Collection files: a collection stored as the readable text form of a root object of class
// TObjectFile whose property Data holds the collection:
//
//   object Data: TObjectFile
//     Data = <
//       item
//         Host = 'hostA'
//       end>
//   end
//
// Written are integer, character, enumeration, set, float and string properties, collections
// and the properties of owned sub-objects ("Font.Name"); string lists and references to other
// components are not.
//
// Saving never overwrites the file in place: the file name always holds the complete old or
// the complete new data.
#pragma once

#include "classlib/Collection.h"
#include "classlib/Component.h"

#include <string>

// A text form that does not parse, or values that do not fit the properties.
class EParserError : public Exception {
public:
    using Exception::Exception;
};

// The root object of a collection file; Data is the stored collection (not owned).
class TObjectFile : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TObjectFile(TComponent *owner = nullptr) : TComponent(owner) {}
    TPersistent *Data() const { return FData; }
    void SetData(TPersistent *data) { FData = data; }

private:
    TPersistent *FData = nullptr;
};

// A file with more items in one collection (MaxCollectionItems), or deeper nesting, is taken as
// corrupt.
constexpr int MaxNestingDepth = 16;

// The text form of a root TObjectFile named rootName holding the collection. Only stored
// properties whose values differ from their defaults are written.
std::wstring WriteCollectionStream(const TCollection &collection, const std::wstring &rootName);
// Reads a text form into the collection, whose items are replaced (of several Data properties
// the last one counts). Nothing changes when the text does not parse or a value does not fit
// (EParserError). Numbers load back to the bits the writer wrote.
void ReadCollectionStream(const std::wstring &text, TCollection &collection);

// Creates or truncates the file and writes the text form (UTF-8).
void SaveCollectionToTextFile(const std::wstring &fileName, const TCollection &collection,
                              const std::wstring &rootName);
// Replaces the file safely: the new data goes to a dated copy ("~Copy of <name> made on ...")
// that reaches the disk first; the old data is kept as "~Backup of <name>"; then the copy takes
// the file's name in one step. On failure the file keeps the old data and the copy stays.
void SaveCollectionToFile(const std::wstring &fileName, const TCollection &collection,
                          const std::wstring &rootName);
// Reads the file into the collection when it exists (other programs may keep it open); a
// missing file changes nothing.
void LoadCollectionFromFile(const std::wstring &fileName, TCollection &collection);

// A property that older files of objects of this class (or a descendant) carry and that is
// now accepted and ignored on reading.
void RegisterIgnoredProperty(const TClassInfo &cls, const std::wstring &name);

// "<folder>\~Backup of <name><ext>".
std::wstring GetCollectionBackupName(const std::wstring &fileName);
