#include "engine/ui/FontFace.h"

#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_truetype.h>

namespace engine {
namespace {

// A font file mapped read-only: only the pages a lookup or a glyph touches
// come into memory (the CJK collection is megabytes, of which a screen of
// text reads a few tables and glyphs), and the system shares them with every
// other program using the font.
class FileBytes {
public:
    static std::shared_ptr<const FileBytes> map(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        void* data = MAP_FAILED;
        if (::fstat(fd, &st) == 0 && st.st_size > 0)
            data = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd); // the mapping keeps the file
        if (data == MAP_FAILED) return nullptr;
        return std::shared_ptr<const FileBytes>(new FileBytes(data, static_cast<size_t>(st.st_size)));
    }
    ~FileBytes() { ::munmap(data_, size_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    const unsigned char* data() const { return static_cast<const unsigned char*>(data_); }
    size_t size() const { return size_; }

private:
    FileBytes(void* data, size_t size) : data_(data), size_(size) {}
    void* data_;
    size_t size_;
};

// Faces of one collection (the CJK font holds several) share its mapping.
// Fonts may load on a worker while the main thread loads others.
std::shared_ptr<const FileBytes> readFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<const FileBytes>> cache;
    std::lock_guard lock(mutex);
    if (auto cached = cache[path].lock()) return cached;
    auto bytes = FileBytes::map(path);
    if (bytes) cache[path] = bytes;
    return bytes;
}

} // namespace

struct FontFace::Impl {
    std::shared_ptr<const FileBytes> bytes;
    stbtt_fontinfo info{};
    float emScale = 0; // font units to ems
};

FontFace::FontFace(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * impl_->emScale;
    descent_ = static_cast<float>(descent) * impl_->emScale;
    lineGap_ = static_cast<float>(gap) * impl_->emScale;
}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::load(const std::string& path, int faceIndex) {
    auto bytes = readFile(path);
    if (!bytes) return nullptr;
    int offset = stbtt_GetFontOffsetForIndex(bytes->data(), faceIndex);
    if (offset < 0 || static_cast<size_t>(offset) >= bytes->size()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->bytes = bytes;
    if (!stbtt_InitFont(&impl->info, bytes->data(), offset)) return nullptr;
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    return std::shared_ptr<FontFace>(new FontFace(path, std::move(impl)));
}

int FontFace::glyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
}

float FontFace::advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * impl_->emScale;
}

float FontFace::kerning(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * impl_->emScale;
}

FontFace::Bitmap FontFace::rasterize(int glyph, float pixelSize) const {
    Bitmap b;
    float scale = impl_->emScale * pixelSize;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return b;
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    b.bottom = -y1; // stb counts y downwards
    b.coverage.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, scale, scale, glyph);
    return b;
}

} // namespace engine
