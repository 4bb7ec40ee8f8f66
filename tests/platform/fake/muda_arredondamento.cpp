// A library whose start-up code changes the floating-point rounding, as some
// clients' start-up code changes the processor's settings.
#include <cfenv>

extern "C" {

__attribute__((visibility("default"))) int arredondamentoMudado = 0;

__attribute__((constructor)) static void MudarArredondamento()
{
    arredondamentoMudado = std::fesetround(FE_UPWARD) == 0 && std::fegetround() == FE_UPWARD;
}
}
