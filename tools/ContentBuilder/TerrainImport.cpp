/*
 * Fills a TerrainData from PNG bytes already in memory and from the import's numbers.
 * ImportTerrainData sets the heights, then the size, then the detail grid and its layers, which
 * need that grid's resolution. Both kinds of picture pass through DecodeGrayPNG, whose errors
 * begin with a verb so that the caller can put the file's name in front. When a step fails,
 * earlier changes to the heights, size or grid stay in the object.
 */
#include "tools/ContentBuilder/TerrainImport.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

#include "Runtime/Terrain/TerrainData.h"

namespace
{
// The read position in the caller's bytes, which must outlive the decoding.
struct ReadState
{
    const std::string* bytes;
    size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    ReadState* state = static_cast<ReadState*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in DecodeGrayPNG, so the copy below
    // never runs past the end.
    if (state->offset + count > state->bytes->size())
        png_error(png, "the file ends early");
    std::memcpy(out, state->bytes->data() + state->offset, count);
    state->offset += count;
}

// Replaces libpng's default handler, which would print warnings to stderr.
void Warn(png_structp, png_const_charp) {}
}

bool DecodeGrayPNG(const std::string& bytes, int bitDepth, int& width, int& height, std::vector<int>& samples,
                   std::string& error)
{
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
    {
        error = "is not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Warn);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "cannot be decoded";
        return false;
    }
    ReadState state{&bytes, 0};
    // Declared before the setjmp, so a jump back from libpng skips no destructor.
    std::vector<png_byte> rows;
    // Returns 0 when first called. A later libpng error lands here a second time with a nonzero
    // value, and the read structures are freed.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "is damaged";
        return false;
    }
    png_set_read_fn(png, &state, ReadBytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    // No conversion is requested from libpng, so the file must already have the exact layout that
    // the unpacking below expects.
    if (type != PNG_COLOR_TYPE_GRAY || depth != bitDepth || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "must be a " + std::to_string(bitDepth) + "-bit grayscale PNG without interlacing";
        return false;
    }
    if (w == 0 || h == 0 || w > 4097 || h > 4097)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "must be 1 to 4097 pixels on each side";
        return false;
    }
    // Bytes per row: 33 pixels at 16 bits take 66.
    const size_t stride = size_t(w) * size_t(bitDepth / 8);
    rows.resize(stride * h);
    for (png_uint_32 y = 0; y < h; ++y)
        png_read_row(png, &rows[stride * y], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = int(w);
    height = int(h);
    samples.resize(size_t(w) * h);
    // PNG stores 16-bit samples high byte first: 0x12 then 0x34 gives 0x1234, or 4660.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = bitDepth == 16 ? (rows[2 * i] << 8) | rows[2 * i + 1] : rows[i];
    return true;
}

bool ImportTerrainData(TerrainData& data, const nlohmann::json& import, const TerrainImportFiles& files, std::string& error)
{
    Heightmap& map = data.GetHeightmap();
    if (!files.heightmapFile.empty())
    {
        int width = 0, height = 0;
        std::vector<int> samples;
        if (!DecodeGrayPNG(files.heightmapBytes, 16, width, height, samples, error))
        {
            error = files.heightmapFile + " " + error;
            return false;
        }
        // A side is accepted only if GetAdjustedSize leaves it unchanged, so each pixel becomes
        // one height sample.
        if (width != height || Heightmap::GetAdjustedSize(width) != width)
        {
            error = files.heightmapFile + " must be square with 16 × 2^n + 1 pixels a side (33, 65, 129 …), not " +
                    std::to_string(width) + " x " + std::to_string(height);
            return false;
        }
        map.SetResolution(width);
        // Row r of the picture is z = r; 65535 is the terrain's full height.
        std::vector<float> heights(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            heights[i] = float(samples[i]) / 65535.0f;
        if (!map.SetHeights(0, 0, width, height, heights.data(), heights.size(), false))
        {
            error = files.heightmapFile + ": the heights do not fit the height map";
            return false;
        }
    }
    if (import.contains("size"))
    {
        const nlohmann::json& size = import["size"];
        // The type tests come first because get throws on a value that is not a number. The
        // negated comparisons also turn away NaN. A y of 0 is allowed.
        if (!size.is_array() || size.size() != 3 || !size[0].is_number() || !size[1].is_number() || !size[2].is_number() ||
            !(size[0].get<double>() > 0) || !(size[1].get<double>() >= 0) || !(size[2].get<double>() > 0) ||
            size[0].get<double>() > 1e6 || size[1].get<double>() > 1e6 || size[2].get<double>() > 1e6)
        {
            error = "\"size\" is [x, y, z]: x and z above 0, y at least 0, each at most 10^6";
            return false;
        }
        map.SetSize(Vector3f(size[0].get<float>(), size[1].get<float>(), size[2].get<float>()));
    }
    DetailDatabase& details = data.GetDetailDatabase();
    // The defaults lie within the ranges checked below, so an import without these keys passes,
    // and the grid is then left as it was.
    const nlohmann::json resolution = import.value("detailResolution", nlohmann::json(0));
    const nlohmann::json perPatch = import.value("detailResolutionPerPatch", nlohmann::json(8));
    if (!resolution.is_number_integer() || !perPatch.is_number_integer() || resolution.get<int>() < 0 ||
        resolution.get<int>() > 4096 || perPatch.get<int>() < 8 || perPatch.get<int>() > 1000)
    {
        error = "\"detailResolution\" is 0 to 4096 samples, \"detailResolutionPerPatch\" 8 to 1000";
        return false;
    }
    if (import.contains("detailResolution"))
        details.SetDetailResolution(resolution.get<int>(), perPatch.get<int>());
    if (!files.detailFiles.empty() && details.GetResolution() < 1)
    {
        error = "detail layers need a \"detailResolution\"";
        return false;
    }
    // The layers are written before the prototypes (fields) exist: as many stand-ins meanwhile.
    const std::vector<DetailPrototype> kept = details.m_DetailPrototypes;
    // Taking the larger count keeps existing prototypes: 1 kept and 3 files give 3 entries. From
    // here on, every return must first put the kept list back.
    details.m_DetailPrototypes.resize(std::max(kept.size(), files.detailFiles.size()));
    for (size_t layer = 0; layer < files.detailFiles.size(); ++layer)
    {
        int width = 0, height = 0;
        std::vector<int> counts;
        // detailBytes is indexed alongside detailFiles and must be at least as long.
        if (!DecodeGrayPNG(files.detailBytes[layer], 8, width, height, counts, error))
        {
            error = files.detailFiles[layer] + " " + error;
            details.m_DetailPrototypes = kept;
            return false;
        }
        if (width != details.GetResolution() || height != details.GetResolution())
        {
            error = files.detailFiles[layer] + " must be " + std::to_string(details.GetResolution()) + " pixels a side, as the detail resolution";
            details.m_DetailPrototypes = kept;
            return false;
        }
        // Each pixel's value, 0 to 255, is passed on unscaled as the count at that grid cell.
        details.SetLayers(0, 0, width, height, int(layer), counts.data());
    }
    details.m_DetailPrototypes = kept;
    return true;
}
