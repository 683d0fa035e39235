/*
 * Answers without blocking whether a content file can be read, from a state per path kept on the
 * page's Module object: absent means not yet asked for, 0 being fetched, 1 ended.
 */
#include "backend/web/WebContent.h"

#include <emscripten/emscripten.h>

namespace sawfly {

bool WebContent::Ready(const std::string& path) {
    // clang-format off
    return EM_ASM_INT({
        var path = UTF8ToString($0);
        var state = (Module.sawflyContent = Module.sawflyContent || {});
        if (state[path] === undefined) {
            if (FS.analyzePath(path).exists) return 1;
            state[path] = 0;
            sawfly.fetchContent(path.charAt(0) === "/" ? path.substring(1) : path).then(function(bytes) {
                FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
                FS.writeFile(path, new Uint8Array(bytes));
                state[path] = 1;
            }, function(why) {
                Module.printErr("content: cannot fetch " + path + " (" + why + ")");
                // A failure ends as 1 too, so a caller that polls stops waiting; the path is not
                // fetched again.
                state[path] = 1;
            });
        }
        return state[path];
    }, path.c_str()) != 0;
    // clang-format on
}

} // namespace sawfly
