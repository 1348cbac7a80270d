/*
 * Builds a throwaway P-256 key and a certificate signed with it, then saves the certificate as
 * PEM, all in the constructor. Each step runs only if the one before it succeeded, and the path is
 * stored last, so a non-empty `pemPath` means that all of them reported success.
 */
#pragma once

// A self-signed certificate for 127.0.0.1, made when the test runs (OpenSSL), for a local https server
// (TestServer), and the PEM file that a client trusts it from:
//
//   velmora::test::TestCertificate certificate(folder / "local.pem");
//   velmora::test::TestServer secure(certificate.certificate(), certificate.key());
//   options.caFile = certificate.pemPath();
//
// An empty `pemPath` says that it could not be made.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace velmora::test
{

class TestCertificate
{
public:
    explicit TestCertificate(const std::string& pemPath) : _key(EVP_EC_gen("P-256")), _certificate(X509_new())
    {
        if (_key == nullptr || _certificate == nullptr || !sign() || !write(pemPath))
            return;
        _pemPath = pemPath;
    }

    // Both pointers are lent: this object frees them, so it must outlive a server that uses them.
    X509* certificate() const { return _certificate.get(); }
    EVP_PKEY* key() const { return _key.get(); }
    const std::string& pemPath() const { return _pemPath; }

private:
    struct KeyDeleter
    {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertificateDeleter
    {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };
    struct ExtensionDeleter
    {
        void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
    };
    // `unique_ptr` skips its deleter for null, so a failed open never reaches `fclose`.
    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool addExtension(int nid, const char* value)
    {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // Issuer and subject are the same certificate because it signs itself.
        X509V3_set_ctx(&context, _certificate.get(), _certificate.get(), nullptr, nullptr, 0);
        const std::unique_ptr<X509_EXTENSION, ExtensionDeleter> extension(
            X509V3_EXT_conf_nid(nullptr, &context, nid, value));
        // `X509_add_ext` stores a copy, so the local extension is still freed here; -1 appends it.
        return extension != nullptr && X509_add_ext(_certificate.get(), extension.get(), -1) == 1;
    }

    bool sign()
    {
        X509* certificate = _certificate.get();
        // Versions count from 0, so 2 means X.509 v3, which extensions require.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Starting an hour back tolerates small clock differences; the certificate ends 24 hours
        // from now.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Signing comes last because the signature covers every field set before it. Clients match
        // an IP address against the alternative name, hence that extension beside the common name.
        // `X509_sign` returns the signature's size, not 1, so the test is for more than 0.
        return X509_set_issuer_name(certificate, name) == 1 &&
               X509_set_pubkey(certificate, _key.get()) == 1 &&
               addExtension(NID_subject_alt_name, "IP:127.0.0.1") &&
               addExtension(NID_basic_constraints, "critical,CA:TRUE") &&
               X509_sign(certificate, _key.get(), EVP_sha256()) > 0;
    }

    bool write(const std::string& path) const
    {
        // Mode "w" replaces an existing file. Only the certificate is written, never the private
        // key.
        const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
        return file != nullptr && PEM_write_X509(file.get(), _certificate.get()) == 1;
    }

    std::unique_ptr<EVP_PKEY, KeyDeleter> _key;
    std::unique_ptr<X509, CertificateDeleter> _certificate;
    std::string _pemPath;
};

} // namespace velmora::test
