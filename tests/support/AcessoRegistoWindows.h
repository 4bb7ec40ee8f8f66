#pragma once

// Refusing a test key to everyone, and giving the access back so that it can
// be deleted.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

// A DACL without a single entry: nobody, the owner included, may read.
inline void RecusarTudo(HKEY chave)
{
    ACL acl;
    ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
    SECURITY_DESCRIPTOR descritor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descritor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descritor, TRUE, &acl, FALSE));
    ASSERT_EQ(RegSetKeySecurity(chave, DACL_SECURITY_INFORMATION, &descritor), ERROR_SUCCESS);
}

// The owner may always give the access back.
inline void DarAcessoDeVolta(HKEY raiz, REGSAM vista, const std::wstring& caminho)
{
    HKEY chave = nullptr;
    if (RegOpenKeyExW(raiz, caminho.c_str(), 0, WRITE_DAC | vista, &chave) != ERROR_SUCCESS)
        return;
    SECURITY_DESCRIPTOR aberto;
    InitializeSecurityDescriptor(&aberto, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&aberto, TRUE, nullptr, FALSE);
    RegSetKeySecurity(chave, DACL_SECURITY_INFORMATION, &aberto);
    RegCloseKey(chave);
}
