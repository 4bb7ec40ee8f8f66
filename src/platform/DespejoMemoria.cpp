#include "platform/DespejoMemoria.h"

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

void ImpedirDespejosMemoria()
{
#ifdef __linux__
    // Lowering a limit cannot fail, nor can clearing the flag.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit nenhum{0, 0};
    setrlimit(RLIMIT_CORE, &nenhum);
#endif
}
