/* Preloaded in the sanitizer run: libraries stay loaded at dlclose, so the leak checker
   can still name the frames of what the GL and sound libraries allocated (and the
   suppressions match them) after those libraries were closed. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
