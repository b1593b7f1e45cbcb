#pragma once

#include <map>
#include <string>
#include <vector>

namespace zela::eval
{

/** What a recording is used as when pairs are built. */
enum class Role { kick, snare, hat, bass, music, speech };

/** One real recording, mono, at its own sample rate. */
struct Recording
{
    std::string name;
    double sampleRate = 48000.0;
    std::vector<float> samples;
};

/**
    The real recordings the evaluation set is built from, as Debian packages install them:
    drum kits (hydrogen-drumkits), instrument samples and loops (sonic-pi-samples), spoken
    words (alsa-utils) and voiced dialogue (fillets-ng-data). Missing files are skipped; a role
    without any recording is an error.
*/
class SourceLibrary
{
public:
    /** Loads every recording it knows below the four package folders. */
    explicit SourceLibrary (const std::string& drumkits = "/usr/share/hydrogen/data/drumkits",
                            const std::string& instruments = "/usr/share/sonic-pi/samples",
                            const std::string& speech = "/usr/share/sounds/alsa",
                            const std::string& dialogue = "/usr/share/games/fillets-ng/sound");

    /** The recordings of a role, in a fixed order. */
    const std::vector<Recording>& of (Role role) const;

    /** Roles without any recording (the set cannot be built then). */
    std::vector<std::string> missingRoles() const;

    /** A recording at another rate (cubic interpolation; good enough for test material). */
    static std::vector<float> resampled (const Recording& recording, double sampleRate);

private:
    void load (Role role, const std::string& path);

    std::map<Role, std::vector<Recording>> recordings;
};

} // namespace zela::eval
