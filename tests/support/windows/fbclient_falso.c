/* A stand-in for the Windows Firebird client: a DLL of that name whose only
   content that matters is its version resource. */
__declspec(dllexport) int isc_get_client_major_version(void)
{
    return 6;
}
