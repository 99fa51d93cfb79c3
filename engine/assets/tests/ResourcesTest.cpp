/*
 * Checks loading of text, sprites, audio clips and data assets by extensionless path, along with
 * caching, path refusal and error reporting. The Resources tests write real files under a
 * temporary assets root, load them and then inspect the returned handle and the captured log,
 * because a failed load gives an empty handle and a log entry instead of an exception. The
 * AudioClip tests bypass the store and decode bytes directly, where failures are thrown as
 * AssetError. Small builders at the top make WAV and PNG content in memory, with stb_image_write
 * compiled privately into this file.
 */
#include "AssetsFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTraits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

using namespace assets_test;
using engine::LogLevel;
using engine::Resources;
using ::testing::HasSubstr;

namespace {

// Returns the low `bytes` bytes of `v`, least significant first, as WAV headers and samples need:
// Le(0x8000, 2) gives 00 80. `bytes` must not exceed 4, since shifting a 32-bit value by 32 or
// more is undefined.
std::string Le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A WAV file of `format` (1 PCM, 3 float) with raw sample bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& samples) {
    // Bytes per frame, meaning one sample for each channel: 16-bit stereo gives 2 * 16 / 8 = 4.
    // Multiplied by the rate it also gives the byte rate below.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    // The fields add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, which must agree with the chunk size
    // written as Le(16, 4).
    std::string fmt =
        Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2);
    std::string body = "WAVE" + std::string("fmt ") + Le(16, 4) + fmt + "data" +
                       Le(static_cast<uint32_t>(samples.size()), 4) + samples;
    // The RIFF size counts everything after itself. With two sample bytes that is 4 for "WAVE", 8
    // + 16 for the format chunk and 8 + 2 for the data chunk, 38 in total.
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

std::string FloatBytes(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) {
        uint32_t raw;
        // Copies the bit pattern without breaking aliasing rules. Le then fixes the byte order
        // whatever the host uses: 0.25f is 0x3E800000 and is stored as 00 00 80 3E.
        std::memcpy(&raw, &f, 4);
        out += Le(raw, 4);
    }
    return out;
}

// A PNG of `w` x `h` whose top-left pixel is red and the rest blue.
std::string Png(int w, int h) {
    // Starts as all zeros in RGBA order, so the loop needs to set only blue and alpha for each
    // pixel.
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        pixels[static_cast<size_t>(i * 4 + 2)] = 255;
        pixels[static_cast<size_t>(i * 4 + 3)] = 255;
    }
    // Recolours the first pixel from blue to red. Its alpha was already set by the loop, and `w`
    // and `h` must both be at least 1 for it to exist.
    pixels[0] = 255;
    pixels[2] = 0;
    std::string out;
    // stb takes a plain function pointer, so the lambda cannot capture and receives the output
    // string through `ctx`. The final argument is the row stride, w * 4 bytes with no padding.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

class ResourcesTest : public AssetsFixture {};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtensionAndCachesIt) {
    Write("I18n/EN.json", R"({"play": "Play"})");
    Write("Notes/Readme.txt", "plain");
    auto en = Resources::Load<engine::TextAsset>("I18n/EN");
    ASSERT_TRUE(en);
    EXPECT_EQ(en->text(), R"({"play": "Play"})");
    EXPECT_EQ(en->name(), "EN");
    EXPECT_EQ(en->resourcePath(), "I18n/EN");
    EXPECT_EQ(Resources::Load<engine::TextAsset>("I18n/EN"), en); // one shared instance
    EXPECT_EQ(Resources::Load<engine::TextAsset>("Notes/Readme")->text(), "plain");
}

TEST_F(ResourcesTest, MissingAssetLogsAnErrorNamingItAndGivesNothing) {
    EXPECT_FALSE(Resources::Load<engine::TextAsset>("I18n/XX"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "no TextAsset at 'I18n/XX'"));
    EXPECT_FALSE(Resources::Exists<engine::TextAsset>("I18n/XX"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // The target really exists outside the root, so an empty result cannot be explained by a
    // missing file. The two links lie inside the root under harmless names, which means that
    // looking for ".." in the path is not enough and links have to be resolved too.
    std::ofstream(outside() / "secret.txt") << "secret";
    std::filesystem::create_symlink(outside() / "secret.txt", assetsRoot() / "link.txt");
    std::filesystem::create_directory_symlink(outside(), assetsRoot() / "up");
    const char* paths[] = {"../secret", "I18n/../../secret", "/etc/hostname", "link", "up/secret", "a\\b", "",
                           "a//b"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // Without this, a refusal logged for an earlier path would stay in the log while later
        // ones are checked.
        log().Clear();
        EXPECT_FALSE(Resources::Load<engine::TextAsset>(path));
        EXPECT_TRUE(log().Contains(LogLevel::Error, "refused path '" + std::string(path) + "'"));
    }
    EXPECT_TRUE(Resources::LoadAll<engine::TextAsset>("..").empty());
    EXPECT_TRUE(log().Contains(LogLevel::Error, "refused path '..'"));
}

TEST_F(ResourcesTest, RefusalsSayWhyAndKeepTheLogReadable) {
    Write("Materials/Floor.txt", "floor");
    Write("Sprites/Garbage.png", "not a png at all");
    struct Case {
        // A std::string, not a C string, because one path contains a NUL that would otherwise cut
        // it short.
        std::string path;
        const char* message;
    };
    // The first path would end up back inside the root, yet any '..' is refused. The second gives
    // its length, 12 + 1 + 3 = 16, to keep the embedded NUL. The third holds a newline, which is
    // not refused: the asset is simply not found, and the newline is escaped in the message.
    const Case cases[] = {
        {"Materials/../Materials/Floor", "refused path 'Materials/../Materials/Floor': '..' is not allowed"},
        {std::string("Materials/Fl\0oor", 16),
         "refused path 'Materials/Fl\\x00oor': it holds a NUL character"},
        {"Materials/Fl\noor", "no TextAsset at 'Materials/Fl\\x0Aoor'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        log().Clear();
        EXPECT_FALSE(Resources::Load<engine::TextAsset>(c.path));
        // Stops the test unless there is exactly one entry, since the next line indexes it.
        ASSERT_EQ(log().entries().size(), 1u);
        const std::string logged = log().entries()[0].message;
        EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
        // Bytes below 0x20 are control characters. The cast matters where char is signed, as bytes
        // from 0x80 up would turn negative and fail the comparison.
        for (const char ch : logged)
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control character reached the log";
    }
    log().Clear();
    EXPECT_FALSE(Resources::Load<engine::Sprite>("Sprites/Garbage"));
    // A sprite brings its texture with it, so one bad PNG could be reported at both levels.
    // Exactly one entry is allowed.
    EXPECT_EQ(log().Count(LogLevel::Error), 1u) << "one failed load, one report";
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Sprites/Garbage.png"));
}

TEST_F(ResourcesTest, AFileThatFailedIsReportedOnceUntilItChanges) {
    Write("Broken.asset.json", R"({"interval": "soon"})");
    Write("Sprites/Garbage.png", "not a png at all");
    log().Clear();
    // Three rounds of three failing loads make nine failures but only two log entries, one for
    // each file.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Resources::LoadData<ConfigAsset>("Broken"));
        EXPECT_FALSE(Resources::Load<engine::Sprite>("Sprites/Garbage"));
        engine::AssetLoadFailure failure;
        // Asking the store directly returns the reason through `failure`. It must be filled in
        // every round, including those where nothing new is logged. `found` is true because the
        // file exists and merely failed to read.
        EXPECT_FALSE(
            engine::AssetStore::Current()->Load(engine::AssetTraits<ConfigAsset>::Kind(), "Broken", failure));
        EXPECT_TRUE(failure.found);
        EXPECT_NE(failure.reason.find("expected a number"), std::string::npos) << failure.reason;
    }
    EXPECT_EQ(log().Count(LogLevel::Error), 2u) << "each broken file is reported once";

    // No unload or cache call comes between this rewrite and the next load, so the store has to
    // notice by itself that the file changed and drop the remembered failure.
    Write("Broken.asset.json", R"({"interval": 4})");
    const auto fixed = Resources::LoadData<ConfigAsset>("Broken");
    ASSERT_TRUE(fixed) << "an edited file is read again";
    EXPECT_FLOAT_EQ(fixed->interval, 4.f);
}

TEST_F(ResourcesTest, LoadAllGivesNamedAssetsSortedByNameFromSubfolders) {
    // Le(0, 2) is one silent 16-bit sample, the smallest content these clips need.
    Write("Sounds/Effects/Pop.wav", Wav(1, 1, 8000, 16, Le(0, 2)));
    Write("Sounds/Effects/Click.wav", Wav(1, 1, 8000, 16, Le(0, 2)));
    Write("Sounds/Effects/More/Bang.wav", Wav(1, 1, 8000, 16, Le(0, 2)));
    Write("Sounds/Effects/Broken.wav", "RIFF....");
    Write("Sounds/Effects/notes.txt", "not a clip");
    Write("Sounds/Musics/Theme.wav", Wav(1, 1, 8000, 16, Le(0, 2)));
    // The search goes down into More but not sideways into Musics, and the text file is passed
    // over because it is not a clip.
    auto clips = Resources::LoadAll<engine::AudioClip>("Sounds/Effects");
    std::vector<std::string> names;
    for (const auto& c : clips)
        names.push_back(c.name + "=" + c.asset->name());
    // Order follows the asset name alone: Bang comes first although it lies in a deeper folder
    // than the others.
    EXPECT_EQ(names, (std::vector<std::string>{"Bang=Bang", "Click=Click", "Pop=Pop"}));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Sounds/Effects/Broken.wav")); // skipped, not fatal
    EXPECT_TRUE(Resources::LoadAll<engine::AudioClip>("Sounds/None").empty());
}

TEST_F(ResourcesTest, UnloadDropsFromTheCacheAndUnusedAssetsGo) {
    Write("A.txt", "a");
    Write("B.txt", "b");
    auto a = Resources::Load<engine::TextAsset>("A");
    // The returned handle is discarded at once, which leaves the cache as the sole holder of B,
    // while `a` keeps A in use.
    Resources::Load<engine::TextAsset>("B");
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1); // B: only the cache held it
    EXPECT_TRUE(Resources::Unload(a));
    // The first call already removed it from the cache, so there is nothing left to drop, even
    // though the caller's handle still works.
    EXPECT_FALSE(Resources::Unload(a));
    // `a` still keeps the old object alive, so a fresh object cannot have the same address and the
    // comparison is meaningful.
    EXPECT_NE(Resources::Load<engine::TextAsset>("A"), a); // a fresh load
}

TEST_F(ResourcesTest, DataAssetsReadDeclaredFieldsAndKeepDefaults) {
    // "notes" and "fallback" are asset paths. Reading the config loads those assets too and stores
    // handles to them, while "interval" is left out and keeps its default of 20.
    Write("KXConfigData.asset.json", R"({"sound": true, "notes": "Notes/Readme", "fallback": "Base"})");
    Write("Base.asset.json", R"({"interval": 5})");
    Write("Notes/Readme.txt", "readme");
    auto config = Resources::LoadData<ConfigAsset>("KXConfigData");
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->sound);
    EXPECT_FLOAT_EQ(config->interval, 20.f);
    EXPECT_EQ(config->name(), "KXConfigData");
    EXPECT_EQ(config->notes->text(), "readme");
    ASSERT_TRUE(config->fallback);
    EXPECT_FLOAT_EQ(config->fallback->interval, 5.f);
    EXPECT_EQ(Resources::Load<ConfigAsset>("KXConfigData"), config); // shared across loaders
}

TEST_F(ResourcesTest, BrokenDataAssetFailsNamingFileAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // In the fourth row the asset names itself as its fallback, which has to end in an error
    // instead of endless loading. The third shows that a missing dependency fails the asset that
    // refers to it.
    const Case cases[] = {
        {R"({"intervl": 5})", "Broken.asset.json: field 'intervl': unknown field of ConfigAsset"},
        {R"({"interval": "soon"})", "Broken.asset.json: field 'interval': expected a number"},
        {R"({"notes": "Missing"})", "Broken.asset.json: field 'notes': cannot load TextAsset 'Missing'"},
        {R"({"fallback": "Broken"})", "field 'fallback': cannot load ConfigAsset 'Broken'"},
        {R"({"sound": tru})", "Broken.asset.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every row overwrites the same file, so this loop also depends on a changed file being
        // read again after a failure.
        Write("Broken.asset.json", c.text);
        log().Clear();
        EXPECT_FALSE(Resources::LoadData<ConfigAsset>("Broken"));
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.message)) << log().entries().back().message;
    }
}

TEST_F(ResourcesTest, PngLoadsAsSpriteAndTextureWithBottomRowFirst) {
    Write("Sprites/I18n/EN.png", Png(4, 2));
    auto sprite = Resources::Load<engine::Sprite>("Sprites/I18n/EN");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "EN");
    EXPECT_EQ(sprite->width(), 4.f);
    EXPECT_EQ(sprite->height(), 2.f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.f);
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture(), Resources::Load<engine::Texture2D>("Sprites/I18n/EN"));
    // Row 0 is the bottom, so in an image of height 2 the file's top row is y = 1. Pixels are
    // packed as 0xRRGGBBAA: opaque red is 0xFF0000FF and opaque blue 0x0000FFFF.
    EXPECT_EQ(sprite->texture()->GetPixel32(0, 1), 0xFF0000FFu); // the file's top-left pixel
    EXPECT_EQ(sprite->texture()->GetPixel32(0, 0), 0x0000FFFFu);
}

TEST_F(ResourcesTest, ASpriteTakesItsBorderFromItsImportData) {
    Write("Sprites/Panel.png", Png(8, 6));
    // The order is left, bottom, right, top. It fits the 8 x 6 image: 2 + 3 = 5 across and 1 + 2 =
    // 3 up.
    Write("Sprites/Panel.import.json", R"({"border": [2, 1, 3, 2]})");
    Write("Sprites/Plain.png", Png(8, 6));
    auto panel = Resources::Load<engine::Sprite>("Sprites/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->border(), engine::Vector4(2, 1, 3, 2));
    EXPECT_EQ(Resources::Load<engine::Sprite>("Sprites/Plain")->border(), engine::Vector4());

    struct Case {
        const char* data;
        const char* error;
    };
    // Bad import data fails the whole sprite instead of falling back to no border. In the third
    // row each side fits alone, but left plus right is 5 + 4 = 9, more than the width of 8.
    const Case cases[] = {
        {R"({"border": [2, 1, 3]})", "'border' must be [left, bottom, right, top]"},
        {R"({"border": [2, -1, 3, 0]})", "0 or more"},
        {R"({"border": [5, 0, 4, 0]})", "larger than the sprite"},
        {R"({"borders": [1, 1, 1, 1]})", "unknown member 'borders'"},
        {"{", "not valid JSON"},
        {R"({"border": [1, 1, 1, 1], "border": [0, 0, 0, 0]})", "the key \"border\" appears twice"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // The log is not cleared between rows, so a new name for each one ties the file check to
        // its own case.
        const std::string name = "Sprites/Bad" + std::to_string(++n);
        Write(name + ".png", Png(8, 6));
        Write(name + ".import.json", c.data);
        EXPECT_FALSE(Resources::Load<engine::Sprite>(name));
        EXPECT_TRUE(log().Contains(LogLevel::Error, name + ".import.json: "));
        EXPECT_TRUE(log().Contains(LogLevel::Error, c.error));
    }
}

TEST_F(ResourcesTest, CorruptPngIsAnErrorNamingTheFile) {
    // The first eight bytes are a correct PNG signature, so the failure has to come from decoding
    // what follows and not from a check of the file type.
    Write("Sprites/Bad.png", "\x89PNG\r\n\x1a\nnot really");
    EXPECT_FALSE(Resources::Load<engine::Sprite>("Sprites/Bad"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Sprites/Bad.png: not a readable PNG"));
}

TEST(AudioClipTest, DecodesPcmAndFloatWav) {
    struct Case {
        const char* name;
        std::string bytes;
        int channels, frequency, samples;
        float first, last;
    };
    // 8-bit WAV samples are unsigned around 128, so 0 gives -1 and 255 gives 127 / 128. Wider
    // integer samples are signed: 0x8000 is -32768 / 32768 = -1 and 0x4000 is 0.5. `samples`
    // counts frames, so four floats in stereo make 2.
    const Case cases[] = {
        {"8-bit mono", Wav(1, 1, 8000, 8, std::string("\x00\x80\xff", 3)), 1, 8000, 3, -1.f, 127.f / 128.f},
        {"16-bit stereo", Wav(1, 2, 44100, 16, Le(0x8000, 2) + Le(0x4000, 2)), 2, 44100, 1, -1.f, 0.5f},
        {"float stereo", Wav(3, 2, 22050, 32, FloatBytes({0.25f, -0.5f, 1.f, 0.f})), 2, 22050, 2, 0.25f, 0.f},
        {"24-bit mono", Wav(1, 1, 48000, 24, Le(0x800000, 3) + Le(0x400000, 3)), 1, 48000, 2, -1.f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = engine::AudioClip::FromWav("Click", c.bytes, "Click.wav");
        EXPECT_EQ(clip.channels(), c.channels);
        EXPECT_EQ(clip.frequency(), c.frequency);
        EXPECT_EQ(clip.samples(), c.samples);
        EXPECT_FLOAT_EQ(clip.length(), static_cast<float>(c.samples) / static_cast<float>(c.frequency));
        EXPECT_FALSE(clip.decoded()) << "the length is known before the samples are decoded";
        // The copy is taken before anything is decoded. Calling data() on it must mark the
        // original as decoded too, so the decoded state is shared between copies.
        const engine::AudioClip copy = clip;
        EXPECT_EQ(copy.data().size(), static_cast<size_t>(c.samples * c.channels));
        EXPECT_TRUE(clip.decoded()) << "copies share one decode";
        EXPECT_FLOAT_EQ(clip.data().front(), c.first);
        EXPECT_FLOAT_EQ(clip.data().back(), c.last);
    }
}

TEST(AudioClipTest, MalformedWavNamesTheFileAndTheProblem) {
    std::string truncated = Wav(1, 1, 8000, 16, Le(0, 2));
    // Removes one byte after the sizes were written, so the data chunk still claims 2 bytes but
    // has 1.
    truncated.resize(truncated.size() - 1);
    std::string noData = Wav(1, 1, 8000, 16, "");
    // The replacement tag has the same length, so all sizes stay correct and the only thing wrong
    // is that no chunk is called "data".
    noData.replace(noData.find("data"), 4, "junk");
    struct Case {
        std::string bytes;
        const char* problem;
    };
    // Format 3 with 16 bits is refused although both values occur in valid files: the format code
    // and the bit depth have to be supported as a pair.
    const Case cases[] = {
        {"RIFF", "not a WAV file (too short)"},
        {"RIFX0000WAVEfmt ", "no RIFF/WAVE header"},
        {truncated, "chunk 'data' runs past the end of the file"},
        {noData, "no data chunk"},
        {Wav(2, 1, 8000, 16, Le(0, 2)), "unsupported sample format"},
        {Wav(1, 0, 8000, 16, ""), "zero channels"},
        {Wav(1, 1, 0, 16, Le(0, 2)), "sample rate 0 is out of range"},
        {Wav(3, 1, 8000, 16, Le(0, 2)), "unsupported sample format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        try {
            engine::AudioClip::FromWav("X", c.bytes, "Sounds/X.wav");
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Sounds/X.wav: "));
            EXPECT_THAT(e.what(), HasSubstr(c.problem));
        }
    }
}

} // namespace
