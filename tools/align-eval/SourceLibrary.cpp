#include "SourceLibrary.h"

#include "AudioFiles.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

namespace zela::eval
{
namespace
{
    const char* const acousticKits[] = { "ColomboAcousticDrumkit", "The Black Pearl 1.0", "Millo_MultiLayered2",
                                         "Millo_MultiLayered3", "Millo-Drums_v.1" };

    bool nameHasAny (const juce::String& name, std::initializer_list<const char*> words)
    {
        return std::any_of (words.begin(), words.end(), [&] (const char* w) { return name.containsIgnoreCase (w); });
    }

    std::vector<juce::File> sortedFiles (const juce::File& folder, const juce::String& pattern)
    {
        auto files = folder.findChildFiles (juce::File::findFiles, false, pattern);
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
        return { files.begin(), files.end() };
    }

    const char* const roleNames[] = { "kick", "snare", "hat", "bass", "music", "speech" };

    /** An Ogg Vorbis file mixed to mono (JUCE's reader here is built without Vorbis); empty on failure. */
    Recording readOgg (const juce::File& file)
    {
        OggVorbis_File ogg;
        Recording recording { file.getFileNameWithoutExtension().toStdString(), 0.0, {} };

        if (ov_fopen (file.getFullPathName().toRawUTF8(), &ogg) != 0)
            return recording;

        const auto* info = ov_info (&ogg, -1);
        recording.sampleRate = info != nullptr ? (double) info->rate : 0.0;
        const int channels = info != nullptr ? info->channels : 0;
        float** pcm = nullptr;
        int section = 0;

        for (long frames; channels > 0 && (frames = ov_read_float (&ogg, &pcm, 4096, &section)) > 0;)
        {
            for (long i = 0; i < frames; ++i)
            {
                float sum = 0.0f;

                for (int c = 0; c < channels; ++c)
                    sum += pcm[c][i];

                recording.samples.push_back (sum / (float) channels);
            }
        }

        ov_clear (&ogg);
        return recording;
    }
}

SourceLibrary::SourceLibrary (const std::string& drumkits, const std::string& instruments, const std::string& speech,
                              const std::string& dialogue)
{
    for (const char* kit : acousticKits)
    {
        for (const auto& file : sortedFiles (juce::File (drumkits).getChildFile (kit), "*.flac;*.wav"))
        {
            const auto name = file.getFileName();

            if (nameHasAny (name, { "kick", "bassdrum", "bd_" }))
                load (Role::kick, file.getFullPathName().toStdString());
            else if (nameHasAny (name, { "snare" }) && ! nameHasAny (name, { "rim", "stick" }))
                load (Role::snare, file.getFullPathName().toStdString());
            else if (nameHasAny (name, { "hihat", "hhclosed", "hh_closed", "closedhat" }))
                load (Role::hat, file.getFullPathName().toStdString());
        }
    }

    const juce::File sonicPi (instruments);

    for (const char* name : { "bass_woodsy_c", "bass_hard_c", "bass_thick_c", "bass_voxy_c", "bass_hit_c" })
        load (Role::bass, sonicPi.getChildFile (juce::String (name) + ".flac").getFullPathName().toStdString());

    for (const char* name : { "guit_e_fifths", "guit_em9", "guit_harmonics", "guit_e_slide", "ambi_piano", "loop_compus", "loop_garzul" })
        load (Role::music, sonicPi.getChildFile (juce::String (name) + ".flac").getFullPathName().toStdString());

    for (const auto& file : sortedFiles (juce::File (speech), "*.wav"))
        if (! file.getFileName().containsIgnoreCase ("noise"))
            load (Role::speech, file.getFullPathName().toStdString());

    // Voiced dialogue by several speakers, with its pauses: every fourth English line.
    auto lines = juce::File (dialogue).findChildFiles (juce::File::findFiles, true, "*.ogg");
    std::sort (lines.begin(), lines.end(), [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
    int taken = 0;

    for (const auto& file : lines)
    {
        if (file.getParentDirectory().getFileName() != "en" || taken++ % 4 != 0)
            continue;

        if (auto recording = readOgg (file); recording.sampleRate > 0.0 && ! recording.samples.empty())
            recordings[Role::speech].push_back (std::move (recording));
    }
}

void SourceLibrary::load (Role role, const std::string& path)
{
    juce::String error;
    const auto reader = align::openAudio (juce::File (path), path, error);

    if (reader == nullptr)
        return;

    Recording recording { juce::File (path).getFileNameWithoutExtension().toStdString(), reader->sampleRate,
                          align::readMono (*reader, (juce::int64) (reader->sampleRate * 20.0)) };

    if (! recording.samples.empty())
        recordings[role].push_back (std::move (recording));
}

const std::vector<Recording>& SourceLibrary::of (Role role) const
{
    static const std::vector<Recording> none;
    const auto found = recordings.find (role);
    return found != recordings.end() ? found->second : none;
}

std::vector<std::string> SourceLibrary::missingRoles() const
{
    std::vector<std::string> missing;

    for (int role = 0; role < 6; ++role)
        if (of ((Role) role).empty())
            missing.push_back (roleNames[role]);

    return missing;
}

std::vector<float> SourceLibrary::resampled (const Recording& recording, double sampleRate)
{
    const auto& x = recording.samples;
    const double step = recording.sampleRate / sampleRate;
    const auto length = (size_t) ((double) x.size() / step);
    std::vector<float> out (length);
    const auto at = [&x] (long long i) { return i >= 0 && i < (long long) x.size() ? (double) x[(size_t) i] : 0.0; };

    for (size_t n = 0; n < length; ++n)
    {
        const double position = (double) n * step;
        const auto i = (long long) std::floor (position);
        const double t = position - (double) i;
        const double p0 = at (i - 1), p1 = at (i), p2 = at (i + 1), p3 = at (i + 2);
        const double value = p1 + 0.5 * t * (p2 - p0 + t * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + t * (3.0 * (p1 - p2) + p3 - p0)));
        out[n] = (float) value;
    }

    return out;
}

} // namespace zela::eval
