#include "tools/source/embed.h"

#include <filesystem>

namespace source {

namespace {

// The file's absolute path (the assembler runs in the compiler's folder) as
// the inside of a C++ string literal that holds an assembler string.
std::string asmPath(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    std::string out;
    for (char c : ec ? file : absolute.string()) {
        if (c == '"' || c == '\\') out += "\\\\\\";  // \\ then \ : a backslash before it for both
        out += c;
    }
    return out;
}

}  // namespace

std::string incbinSource(const std::vector<Blob>& blobs) {
    if (blobs.empty()) return {};
    std::string out;
    // ELF targets take one read-only section; WebAssembly wants a data
    // section of its own for every symbol.
    out += "#if defined(__wasm__)\n__asm__(\n";
    for (const Blob& b : blobs) {
        const std::string& s = b.symbol;
        out += "    \".section .rodata." + s + ",\\\"\\\",@\\n\"\n    \".globl " + s + "\\n\"\n    \".type " + s +
               ",@object\\n\"\n    \".p2align 4\\n\"\n    \"" + s + ":\\n\"\n    \".incbin \\\"" + asmPath(b.file) +
               "\\\"\\n\"\n    \".size " + s + ", " + std::to_string(b.size) + "\\n\"\n";
    }
    out += "    );\n#else\n__asm__(\n    \".section .rodata\\n\"\n";
    for (const Blob& b : blobs) {
        const std::string& s = b.symbol;
        out += "    \".balign 16\\n\"\n    \".globl " + s + "\\n\"\n    \".type " + s + ", @object\\n\"\n    \".size " +
               s + ", " + std::to_string(b.size) + "\\n\"\n    \"" + s + ":\\n\"\n    \".incbin \\\"" + asmPath(b.file) +
               "\\\"\\n\"\n";
    }
    out += "    \".previous\\n\");\n#endif\n";
    return out;
}

std::string embeddedTableSource(const std::string& comment, const std::string& table, int entries,
                                const std::string& prefix, const std::vector<std::string>& files,
                                const std::vector<std::size_t>& sizes) {
    std::vector<Blob> blobs;
    for (std::size_t i = 0; i < files.size(); ++i) blobs.push_back({prefix + std::to_string(i + 1), files[i], sizes[i]});
    std::string out = comment + "\n#include \"assets/assets.h\"\n\n";
    for (const Blob& b : blobs) out += "extern const std::uint8_t " + b.symbol + "[];\n";
    out += incbinSource(blobs);
    out += "\nconst EmbeddedBlob " + table + "[" + std::to_string(entries) + "] = {\n    {nullptr, 0},\n";
    for (int i = 1; i < entries; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        out += k < blobs.size() ? "    {" + blobs[k].symbol + ", " + std::to_string(blobs[k].size) + "},\n" : "    {nullptr, 0},\n";
    }
    return out + "};\n";
}

}  // namespace source
