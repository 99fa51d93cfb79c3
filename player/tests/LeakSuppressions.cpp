// The GL driver SDL loads for the offscreen context keeps small allocations until exit. Keeping
// every library mapped (no unloading) lets the leak checker name the driver so it can be skipped.
extern "C" int dlclose(void*) {
    return 0;
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\nleak:libEGL_mesa.so\nleak:libgallium\nleak:swrast_dri.so\nleak:libLLVM\n"
           "leak:libglapi.so\nleak:libdrm\n";
}
