#pragma once
// Where the authored files are found: data/levels, data/tables and the phrase files.
// The folder is looked up once, in this order:
//   1. an explicit override (SetDirectory: tests, tools);
//   2. the installed copy beside the program: <bin>/../share/match3;
//   3. $MATCH3_DATA_DIR;
//   4. the source tree's data/ when the program runs from the build folder it was
//      built in (build/default/match3, any `cmake -B DIR`);
//   5. data/ in the working folder.
// A file the game cannot do without that is missing or broken is a fault of the data
// folder: the loaders report it here and the programs refuse to go on.
#include <string>
#include <string_view>
#include <vector>

struct GameData {
    // Always ends with '/'; "data/" when nothing was found.
    static std::string Directory();
    // "" goes back to the search. A new folder forgets the faults of the old one.
    static void SetDirectory(const std::string& dir);
    static std::string Path(std::string_view relative) {
        return Directory() + std::string(relative);
    }

    // What the search sees; the real one reads /proc/self/exe and the environment.
    struct Places {
        std::string executable;   // absolute path of the running program
        std::string environment;  // $MATCH3_DATA_DIR; "" when unset
        std::string sourceTree;   // the source folder the program was built from
        std::string buildTree;    // ... and its build folder
    };
    struct Found {
        std::string directory;  // ends with '/'
        std::string origin;     // how it was found, for messages
    };
    static Found Search(const Places& places);
    static Places ThisProgram();
    // How the current folder was found ("installed beside the program", ...).
    static std::string Origin();

    static void ReportFault(const std::string& message);
    static const std::vector<std::string>& Faults();
    static void ClearFaults();
    // The faults and where the folder came from, as a person can act on them; "" when
    // there is none.
    static std::string FaultReport();
};
