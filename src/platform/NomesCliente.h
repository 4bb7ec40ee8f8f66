#pragma once

// The client library's file names on this platform.
// The legacy name, the access layer's own default.
const char* NomeClienteLegado();
// The Firebird client's name: "FBClient.DLL" on Windows, libfbclient.so.2
// elsewhere.
const char* NomeClienteAtual();
