// discant-render: the sound half of `discant-cli render`. It alone links FluidSynth, so the
// other commands start without the sound stack. It plays the piece it is handed into a WAV file.

#include <csignal>
#include <iostream>

#include "cli/commands.h"
#include "cli/helper_process.h"
#include "playback/file_synth.h"
#include "playback/play_composition.h"

using namespace discant;
using namespace discant::cli;

int main() {
    // A file grown past the size limit is a failed write to report, not a reason to die.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::optional<HelperRequest> request = ReadHelperRequest();
    if (!request) {
        std::cerr << "discant-render: give the piece as discant-cli does\n";
        return kExitBadInput;
    }
    const std::string& path = request->output;
    const std::unique_ptr<FileSynth> wav = OpenWavFile(path);
    if (!wav) {
        std::cerr << "discant-cli: cannot render into '" << path << "'\n";
        return kExitBadInput;
    }
    if (request->piece) {
        playComposition({*request->piece, request->settings, request->switches}, LendTo(*wav));
    } else {
        playComposition({request->composition, request->settings, request->switches, false},
                        LendTo(*wav));
    }
    if (!wav->Finish()) {
        std::cerr << "discant-cli: cannot write all of '" << path << "'\n";
        return kExitBadInput;
    }
    return kExitOk;
}
