// The PNG writer, built into sawfly-icons itself so that the tool needs no backend (the page's
// build runs it under node).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
