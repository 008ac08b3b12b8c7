/*
 * Gives a test its own temporary assets folder, makes it the resource root and writes CSV tables
 * into it.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/resources/Resources.hpp"

// A throwaway assets folder for tests that load tables by resource path; the previous folder
// comes back when it goes.
class MasterTestAssets {
public:
    MasterTestAssets() : saved_(engine::Resources::root()) {
        static int serial = 0;
        // The process id separates test programs running at once; the serial separates folders
        // within one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("snoutville-masters-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir_ / "Masters/csv");
        engine::Resources::setRoot(dir_);
    }
    ~MasterTestAssets() {
        engine::Resources::setRoot(saved_);
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    MasterTestAssets(const MasterTestAssets&) = delete;
    MasterTestAssets& operator=(const MasterTestAssets&) = delete;

    void write(const std::string& table, const std::string& text) const {
        // The temporary stream closes when the statement ends, so the table can be loaded straight
        // away.
        std::ofstream(dir_ / "Masters/csv" / (table + ".csv"), std::ios::binary) << text;
    }

private:
    std::filesystem::path saved_;
    std::filesystem::path dir_;
};
