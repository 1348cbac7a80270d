#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace kiln
{

class Image;
class Scheduler;

// Textures made from image files (keyed by full path) or from images (keyed by the caller), each decoded
// and uploaded once. The cache holds one reference on each texture.
//
// A file is decoded once however it is asked for: an asynchronous request for a file that an earlier
// pending request decodes joins that one (it completes with the same texture), and a synchronous load of
// such a file takes the decode over (the loader passes a request it has not begun by; one it is decoding
// is waited for and its image used). A large PNG loaded synchronously goes to its texture a band of rows
// at a time, so that its whole decoded pixels and its texture are never held together.
//
// Threads: everything runs on the main thread except the loader thread, which only decodes the images
// of asynchronous requests. Decoded requests are turned into textures, and their callbacks called, on the
// main thread by a completion step the director's scheduler runs once per frame while requests are
// pending; requests complete in request order.
class TextureCache : public Ref
{
public:
    using Callback = std::function<void(Texture2D*)>;

    // One asynchronous request: decoded on the loader thread, completed on the main thread.
    struct AsyncRequest
    {
        AsyncRequest(std::string fullPath, Callback onLoaded, std::string key, backend::PixelFormat format);

        std::string fileName;
        Callback callback;
        std::string callbackKey;
        RefPtr<Image> image;
        RefPtr<Image> alphaImage;
        backend::PixelFormat pixelFormat;
        bool loadSuccess = false;
        // The request decodes nothing of its own: it joined an earlier request for the file, or a
        // synchronous load took its decode over. Written on the main thread, under the request mutex once
        // queued.
        bool joined = false;
        // The loader has begun the request (under the request mutex), and is done with it (under the
        // response mutex).
        bool taken = false;
        bool decoded = false;
        // The file's texture, made by the request joined or the load that took the decode over (main
        // thread).
        RefPtr<Texture2D> texture;
    };

    // Images of at least this many decoded bytes are uploaded in bands by a synchronous load.
    static constexpr long long kStripUploadBytes = 2LL << 20;

    // The name of the separate alpha image of an ETC1 file: the file name followed by this.
    static constexpr std::string_view kEtc1AlphaSuffix = "@alpha";

    TextureCache();
    // Stops the loader (waiting for it) and releases every texture.
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    virtual std::string getDescription() const;

    // The texture cached under the file's full path, or a new one made from the file and cached there;
    // null (with a log line) when the file is missing or does not become a texture. Borrowed.
    Texture2D* addImage(std::string_view path);
    Texture2D* addImageWithPixelFormat(std::string_view path, backend::PixelFormat format);
    // The texture cached under the key as given, or a new one made from the image and cached there.
    Texture2D* addImageForKey(Image* image, const std::string& key);
    Texture2D* addImageForKey(Image* image, const std::string& key, backend::PixelFormat format);

    // Decodes the file on the loader thread and calls back on the main thread with the cached texture
    // (null when it cannot be loaded). A cached file, a missing one or an empty path calls back at once.
    void addImageAsync(std::string_view path, Callback callback, const std::string& callbackKey);
    virtual void addImageAsync(std::string_view path, Callback callback);
    // Whether asynchronous requests are decoded at once on the calling thread rather than on the loader
    // thread, for every cache; they still complete in the completion step. Off by default; a scripted run
    // turns it on so that a load completes at the same frame each run.
    static void setDecodingOnCaller(bool onCaller);
    // Requests not yet completed lose their callbacks (their textures are still made and cached).
    virtual void cancelAsync(const std::string& callbackKey);
    virtual void cancelAllAsync();

    // Under the key as given, then under its full path; null when neither is cached. Borrowed.
    Texture2D* getTextureForKey(std::string_view key) const;
    void removeTextureForKey(std::string_view key);
    void removeAllTextures();
    // Releases the textures nothing but the cache holds.
    void removeUnusedTextures();
    // Decodes the file again into its cached texture (or loads it when not cached). A new size or
    // format gets the texture a backend texture of its own.
    [[nodiscard]] bool reloadTexture(std::string_view fileName);
    // The key the texture is cached under, or an empty string.
    std::string getTextureKey(const Texture2D* texture) const;
    std::size_t getTextureCount() const { return _textures.size(); }
    // The cached textures, borrowed, in no particular order.
    std::vector<Texture2D*> getTextures() const;
    // The bytes of level 0 of every cached texture, as getDebugInfo adds them up.
    std::size_t getTotalBytes() const;

    // Ends the loader thread once it has decoded what is queued and waits for it. A later asynchronous
    // request starts a new one.
    void stopLoader();
    // Whether stopLoader was called since the loader last started.
    bool isQuitRequested() const { return _needQuit; }
    // A listing of the cached textures with their sizes.
    std::string getDebugInfo() const;

    // The completion step; runs on the main thread while requests are pending.
    void completeAsyncLoads(float dt);

private:
    using TextureMap = tsl::robin_map<std::string, RefPtr<Texture2D>>;

    TextureMap::const_iterator findTexture(std::string_view key) const;
    // The pending request that decodes the file, or null.
    AsyncRequest* decodingRequest(const std::string& fullPath) const;
    // Takes over the decode of a pending request for the file: null when there is none or the loader
    // had not begun it (it then passes it by); otherwise waits for the loader and takes its images.
    RefPtr<Image> takeOverDecode(const std::string& fullPath, RefPtr<Image>& alphaImage);
    // Gives every pending request for the file the texture made for it.
    void shareWithPending(const std::string& fullPath, Texture2D* texture);
    void loaderThreadMain();
    // The texture's nine-patch insets when the path names a nine-patch image.
    static void applyNinePatch(Texture2D* texture, Image* image, std::string_view path);

    // The destructor joins the loader thread before any member goes.
    std::unique_ptr<std::thread> _loadingThread;
    std::deque<std::unique_ptr<AsyncRequest>> _requests;
    std::deque<AsyncRequest*> _requestQueue;
    std::deque<AsyncRequest*> _responseQueue;
    std::mutex _requestMutex;
    std::mutex _responseMutex;
    std::condition_variable _sleepCondition;
    // Notified (with the response mutex) when the loader is done with a request.
    std::condition_variable _decodedCondition;
    bool _needQuit = false;
    int _asyncRefCount = 0;
    TextureMap _textures;
    RefPtr<Scheduler> _completionScheduler;
};

} // namespace kiln
