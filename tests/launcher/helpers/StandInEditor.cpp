// Stands in for the editor program in the launcher's tests: records how it was started and ends.
// Each start leaves one file "<pid>.call" in the folder named by TP_STANDIN_RECORDS, holding the
// number of arguments and then each argument on a line of its own; the file appears whole.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main (int argc, char** argv)
{
    const char* folder = std::getenv ("TP_STANDIN_RECORDS");
    if (folder == nullptr || *folder == 0)
        return 3;

    std::string text = std::to_string (argc - 1) + "\n";
    for (int i = 1; i < argc; ++i)
        text += std::string (argv[i]) + "\n";

    const std::string base = std::string (folder) + "/" + std::to_string (::getpid());
    const std::string partial = base + ".partial";
    FILE* out = std::fopen (partial.c_str(), "wb");
    if (out == nullptr)
        return 4;
    const bool written = std::fwrite (text.data(), 1, text.size(), out) == text.size();
    if (std::fclose (out) != 0 || ! written)
        return 5;
    return std::rename (partial.c_str(), (base + ".call").c_str()) == 0 ? 0 : 6;
}
