// The texture cache: synchronous loads, asynchronous loads decoded on one loader thread, purge and reload.
//
// The texture map and the request list belong to the main thread. The loader thread touches only the
// request it took, the request queue (under the request mutex) and the response queue (under the
// response mutex); the two locks are never held together. Textures are made and uploaded on the main
// thread, in the completion step, all pending responses in one frame.

#include "engine/renderer/TextureCache.h"

#include <utility>

#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NinePatchImageParser.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace
{
constexpr kiln::Logger logger{"TEXTURE"};
} // namespace

namespace kiln
{

namespace
{

// An empty result means "not found" to the callers; an empty path gives it without asking the file
// utilities.
std::string fullPathOf(std::string_view path)
{
    return path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
}

RefPtr<Image> decodedImage(const std::string& path, bool fullPath)
{
    auto image = RefPtr<Image>::adopt(new Image());
    const bool decoded = fullPath ? image->initWithFullPath(path) : image->initWithImageFile(path);
    return decoded ? image : nullptr;
}

} // namespace

// The image object is made with the request and filled by whichever thread decodes it. The pixel
// format is fixed here too, so a later change of the default does not affect requests already
// waiting.
TextureCache::AsyncRequest::AsyncRequest(std::string fullPath, Callback onLoaded, std::string key,
                                         backend::PixelFormat format)
    : fileName(std::move(fullPath)), callback(std::move(onLoaded)), callbackKey(std::move(key)),
      image(RefPtr<Image>::adopt(new Image())), pixelFormat(format)
{
}

TextureCache::TextureCache()
{
    // At most one entry for two buckets: more memory for the table, fewer collisions on lookup.
    _textures.max_load_factor(0.5f);
}

TextureCache::~TextureCache()
{
    // The loader is joined before any member goes, because it works on raw pointers to requests
    // that _requests owns. Requests still waiting for completion are then destroyed without their
    // callbacks being run.
    stopLoader();
    if (_completionScheduler != nullptr)
        _completionScheduler->unschedule(static_cast<SEL_SCHEDULE>(&TextureCache::completeAsyncLoads), this);
}

std::string TextureCache::getDescription() const
{
    return StringUtils::format("<TextureCache | Number of textures = %d>",
                               static_cast<int>(_textures.size()));
}

// ---- Synchronous loads ----------------------------------------------------------------------------------

Texture2D* TextureCache::addImage(std::string_view path)
{
    return addImageWithPixelFormat(path, Texture2D::getDefaultPixelFormat());
}

Texture2D* TextureCache::addImageWithPixelFormat(std::string_view path, backend::PixelFormat format)
{
    const std::string fullPath = fullPathOf(path);
    KILN_CHECK_RETURN(!fullPath.empty(), nullptr, logger, "addImage: '{}' not found", path);
    // The full path is the key, so different spellings that resolve to one file share a texture.
    // On a hit the requested format is ignored.
    auto found = _textures.find(fullPath);
    if (found != _textures.end())
        return found->second.get();

    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    RefPtr<Image> alpha;
    // If the loader has already started on this file, its result is used instead of decoding
    // twice; otherwise this is null and the file is read below.
    RefPtr<Image> image = takeOverDecode(fullPath, alpha);
    const bool ninePatch = NinePatchImageParser::isNinePatchImage(path);
    if (image == nullptr)
    {
        Data file = FileUtils::getInstance()->getDataFromFile(fullPath);
        PngStrips strips;
        // A nine-patch image stays off the strip path because its insets are parsed from a whole
        // decoded image. Other files take it only when they open as PNG strips and decode to at
        // least kStripUploadBytes; a failure after that point returns null without trying the
        // whole decode.
        if (!ninePatch && strips.open(file.getBytes(), file.getSize()) &&
            strips.getDecodedBytes() >= kStripUploadBytes)
        {
            KILN_CHECK_RETURN(texture->initWithStrips(strips, fullPath, format), nullptr, logger,
                              "addImage: '{}' did not become a texture", fullPath);
            _textures[fullPath] = texture;
            shareWithPending(fullPath, texture.get());
            return texture.get();
        }
        image = RefPtr<Image>::adopt(new Image());
        // The bytes read for the strip attempt are handed on, so the file is read only once.
        if (!image->initWithFileData(fullPath, std::move(file)))
            image = nullptr;
    }
    KILN_CHECK_RETURN(image != nullptr, nullptr, logger, "addImage: '{}' does not decode", fullPath);
    KILN_CHECK_RETURN(texture->initWithImage(image.get(), format), nullptr, logger,
                      "addImage: '{}' did not become a texture", fullPath);
    // Stored only after a successful upload, so a failed load leaves no entry and a later call
    // tries again. Requests waiting for the same file get the texture as well.
    _textures[fullPath] = texture;
    shareWithPending(fullPath, texture.get());

    if (image->getFileType() == Image::Format::ETC1)
    {
        const std::string alphaName = std::string(path) + std::string(kEtc1AlphaSuffix);
        // An alpha image that came with the loader's decode is preferred; only without one is the
        // companion file looked up. A missing or failing companion leaves the colour texture
        // cached and returned.
        if (alpha == nullptr && FileUtils::getInstance()->isFileExist(alphaName))
        {
            alpha = decodedImage(alphaName, false);
            if (alpha == nullptr)
                logger.warning("addImage: the alpha image '{}' was not attached", alphaName);
        }
        if (alpha != nullptr && !texture->initWithImage(alpha.get(), format, 1))
            logger.warning("addImage: the alpha image '{}' was not attached", alphaName);
    }
    applyNinePatch(texture.get(), image.get(), path);
    return texture.get();
}

Texture2D* TextureCache::addImageForKey(Image* image, const std::string& key)
{
    return addImageForKey(image, key, Texture2D::getDefaultPixelFormat());
}

Texture2D* TextureCache::addImageForKey(Image* image, const std::string& key, backend::PixelFormat format)
{
    // The key is used as given, without resolving it as a path. The lookup comes before the null
    // check, so a null image is accepted when the key is already cached.
    auto found = _textures.find(key);
    if (found != _textures.end())
        return found->second.get();
    KILN_CHECK_RETURN(image != nullptr, nullptr, logger, "addImageForKey: null image for '{}'", key);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    KILN_CHECK_RETURN(texture->initWithImage(image, format), nullptr, logger,
                      "addImageForKey: the image for '{}' did not become a texture", key);
    _textures[key] = texture;
    return texture.get();
}

void TextureCache::applyNinePatch(Texture2D* texture, Image* image, std::string_view path)
{
    if (!NinePatchImageParser::isNinePatchImage(path))
        return;
    // The parser gets the whole image as its rectangle, for example (0, 0, 64, 32) for a 64 x 32
    // image. The insets found are set with a null frame and so belong to the texture itself.
    const NinePatchImageParser parser(
        image, Rect(0, 0, static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())),
        false);
    texture->setCapInsets(nullptr, parser.parseCapInset());
}

// ---- Asynchronous loads ---------------------------------------------------------------------------------

void TextureCache::addImageAsync(std::string_view path, Callback callback)
{
    // The path as spelled by the caller, not the full path, becomes the callback key, so
    // cancelAsync needs the same spelling.
    addImageAsync(path, std::move(callback), std::string(path));
}

namespace
{

// The loader's decoding of one request: the image, and the alpha image an ETC1 file has beside it.
void decodeRequest(TextureCache::AsyncRequest& request)
{
    // Runs on the loader thread, or on the caller's when setDecodingOnCaller is on, and so touches
    // nothing but the request. An alpha image that does not decode is left out, and the request
    // still counts as loaded.
    request.loadSuccess = request.image->initWithFullPath(request.fileName);
    if (request.loadSuccess && request.image->getFileType() == Image::Format::ETC1)
    {
        const std::string alphaName = request.fileName + std::string(TextureCache::kEtc1AlphaSuffix);
        if (FileUtils::getInstance()->isFileExist(alphaName))
        {
            auto alpha = RefPtr<Image>::adopt(new Image());
            if (alpha->initWithFullPath(alphaName))
                request.alphaImage = std::move(alpha);
        }
    }
}

// Shared by all caches. When set, addImageAsync decodes before it returns and starts no thread,
// but the texture is still made and the callback still run by completeAsyncLoads.
bool s_decodingOnCaller = false;

} // namespace

void TextureCache::setDecodingOnCaller(bool onCaller)
{
    s_decodingOnCaller = onCaller;
}

void TextureCache::addImageAsync(std::string_view path, Callback callback, const std::string& callbackKey)
{
    const std::string fullPath = fullPathOf(path);
    auto found = _textures.find(fullPath);
    // For a cached texture, as for a missing file below, the callback runs before this call
    // returns, so callers must be ready for it at once.
    if (found != _textures.end() && found->second != nullptr)
    {
        if (callback)
            callback(found->second.get());
        return;
    }
    if (fullPath.empty() || !FileUtils::getInstance()->isFileExist(fullPath))
    {
        logger.warning("addImageAsync: '{}' not found", path);
        if (callback)
            callback(nullptr);
        return;
    }

    // The thread starts with the first request that needs it and then sleeps between requests
    // until stopLoader.
    if (_loadingThread == nullptr && !s_decodingOnCaller)
    {
        _needQuit = false;
        _loadingThread = std::make_unique<std::thread>(&TextureCache::loaderThreadMain, this);
    }
    // The completion step is scheduled only while requests are pending. The scheduler is kept so
    // that the later unschedule goes to the same one, even if the director has another by then.
    if (_asyncRefCount == 0)
    {
        _completionScheduler = RefPtr<Scheduler>(Director::getInstance()->getScheduler());
        _completionScheduler->schedule(static_cast<SEL_SCHEDULE>(&TextureCache::completeAsyncLoads), this, 0,
                                       false);
    }
    ++_asyncRefCount;

    auto request = std::make_unique<AsyncRequest>(fullPath, std::move(callback), callbackKey,
                                                  Texture2D::getDefaultPixelFormat());
    // An earlier request decodes the file already: this one completes with its texture.
    request->joined = decodingRequest(fullPath) != nullptr;
    AsyncRequest* queued = request.get();
    // Added only after joined was worked out, or decodingRequest would find this very request. The
    // list owns the request while the queues carry raw pointers; its order must match theirs,
    // because completion pops the fronts of both together.
    _requests.push_back(std::move(request));
    if (s_decodingOnCaller)
    {
        queued->taken = true;
        if (!queued->joined)
            decodeRequest(*queued);
        const std::lock_guard lock(_responseMutex);
        _responseQueue.push_back(queued);
        // Already decoded, so a later addImage of the same file takes the image over without
        // waiting.
        queued->decoded = true;
        return;
    }
    {
        const std::lock_guard lock(_requestMutex);
        _requestQueue.push_back(queued);
    }
    _sleepCondition.notify_one();
}

void TextureCache::cancelAsync(const std::string& callbackKey)
{
    // Only the callback is dropped: the file is still decoded and its texture still cached. Each
    // pending request with this key is affected, not just the first.
    for (auto& request : _requests)
    {
        if (request->callbackKey == callbackKey)
            request->callback = nullptr;
    }
}

void TextureCache::cancelAllAsync()
{
    for (auto& request : _requests)
        request->callback = nullptr;
}

void TextureCache::loaderThreadMain()
{
    std::unique_lock lock(_requestMutex);
    while (true)
    {
        if (!_requestQueue.empty())
        {
            AsyncRequest* request = _requestQueue.front();
            _requestQueue.pop_front();
            // Marking the request taken and reading joined happen under one lock, as do the
            // opposite steps in takeOverDecode. So either the loader sees the takeover and skips
            // the decode, or the main thread sees that it must wait for the result.
            request->taken = true;
            const bool decode = !request->joined;
            // Released for the slow decode, so that the main thread can queue more requests
            // meanwhile.
            lock.unlock();
            if (decode)
                decodeRequest(*request);
            {
                const std::lock_guard responseLock(_responseMutex);
                _responseQueue.push_back(request);
                // Set while the response lock is still held: once it is released, the main thread
                // may complete and destroy the request.
                request->decoded = true;
            }
            // Wakes a main thread waiting in takeOverDecode.
            _decodedCondition.notify_all();
            lock.lock();
            continue;
        }
        // Looked at only when the queue is empty, so requests already queued are worked off before
        // the thread ends.
        if (_needQuit)
            return;
        // A wake-up without cause does no harm, as the loop checks the queue and the quit flag
        // again.
        _sleepCondition.wait(lock);
    }
}

void TextureCache::completeAsyncLoads(float /*dt*/)
{
    std::unique_lock lock(_responseMutex);
    while (!_responseQueue.empty())
    {
        _responseQueue.pop_front();
        // The request leaves the list before its callback runs, so a callback that calls
        // cancelAsync or cancelAllAsync changes only the requests behind it, not the function
        // being executed.
        std::unique_ptr<AsyncRequest> request = std::move(_requests.front());
        _requests.pop_front();
        // Unlocked for the upload and the callback, so the loader can deliver further results,
        // which this same loop then picks up.
        lock.unlock();

        RefPtr<Texture2D> texture;
        auto found = _textures.find(request->fileName);
        // The file may have been cached since it was queued, for instance by addImage; the decoded
        // image is then discarded.
        if (found != _textures.end())
        {
            texture = found->second;
        }
        else if (request->joined)
        {
            // A joined request has no image of its own and uses the texture shareWithPending left
            // in it. If requests A and B want one file and A's callback empties the cache, B still
            // completes with A's texture. Null means that the load it relied on failed.
            texture = request->texture;
            if (texture == nullptr)
                logger.warning("addImageAsync: '{}' does not decode", request->fileName);
        }
        else if (request->loadSuccess)
        {
            auto made = RefPtr<Texture2D>::adopt(new Texture2D());
            if (made->initWithImage(request->image.get(), request->pixelFormat))
            {
                applyNinePatch(made.get(), request->image.get(), request->fileName);
                _textures[request->fileName] = made;
                if (request->alphaImage != nullptr &&
                    !made->initWithImage(request->alphaImage.get(), request->pixelFormat, 1))
                    logger.warning("addImageAsync: the alpha image of '{}' was not attached",
                                   request->fileName);
                texture = made;
            }
            else
            {
                logger.warning("addImageAsync: '{}' did not become a texture", request->fileName);
            }
        }
        else
        {
            logger.warning("addImageAsync: '{}' does not decode", request->fileName);
        }

        // The images go before the callback runs: they are in the texture now.
        request->image = nullptr;
        request->alphaImage = nullptr;
        if (texture != nullptr)
            shareWithPending(request->fileName, texture.get());
        if (request->callback)
            request->callback(texture.get());
        // Counted down after the callback: a callback that queues another load still finds a count
        // of at least 1, and the completion step is not scheduled a second time.
        --_asyncRefCount;
        lock.lock();
    }
    lock.unlock();
    if (_asyncRefCount == 0 && _completionScheduler != nullptr)
    {
        _completionScheduler->unschedule(static_cast<SEL_SCHEDULE>(&TextureCache::completeAsyncLoads), this);
        _completionScheduler = nullptr;
    }
}

void TextureCache::stopLoader()
{
    {
        // Setting the flag under the mutex keeps it from falling between the loader's check and
        // its wait, where the notification would be lost and the join would never return.
        const std::lock_guard lock(_requestMutex);
        _needQuit = true;
    }
    _sleepCondition.notify_one();
    if (_loadingThread != nullptr)
    {
        if (_loadingThread->joinable())
            _loadingThread->join();
        _loadingThread = nullptr;
    }
}

TextureCache::AsyncRequest* TextureCache::decodingRequest(const std::string& fullPath) const
{
    for (const auto& request : _requests)
    {
        // Joined requests are passed over, as they do not decode and hold no image to take over.
        if (!request->joined && request->fileName == fullPath)
            return request.get();
    }
    return nullptr;
}

RefPtr<Image> TextureCache::takeOverDecode(const std::string& fullPath, RefPtr<Image>& alphaImage)
{
    AsyncRequest* request = decodingRequest(fullPath);
    if (request == nullptr)
        return nullptr;
    {
        const std::lock_guard lock(_requestMutex);
        // From here the request completes with the shared texture. If the loader has not taken it,
        // it will skip the decode, and null tells addImage to read the file itself.
        request->joined = true;
        if (!request->taken)
            return nullptr;
    }
    std::unique_lock lock(_responseMutex);
    // Blocks the main thread, but only for the decode already in progress, not for the requests
    // queued behind it.
    _decodedCondition.wait(lock, [request] { return request->decoded; });
    lock.unlock();
    // The images move to the caller and the request is left without any. After a failed decode the
    // result is null, and addImage makes its own attempt.
    RefPtr<Image> image = request->loadSuccess ? std::move(request->image) : nullptr;
    alphaImage = std::move(request->alphaImage);
    request->image = nullptr;
    request->loadSuccess = false;
    return image;
}

void TextureCache::shareWithPending(const std::string& fullPath, Texture2D* texture)
{
    // Each request holds a reference, so the texture lives until they complete even if it is
    // removed from the cache first.
    for (const auto& request : _requests)
    {
        if (request->fileName == fullPath)
            request->texture = RefPtr<Texture2D>(texture);
    }
}

// ---- Lookup, purge and reload ---------------------------------------------------------------------------

TextureCache::TextureMap::const_iterator TextureCache::findTexture(std::string_view key) const
{
    // The key is tried as it stands first, which finds names given to addImageForKey, and then as
    // a path to resolve.
    auto found = _textures.find(std::string(key));
    if (found == _textures.end() && !key.empty())
        found = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    return found;
}

Texture2D* TextureCache::getTextureForKey(std::string_view key) const
{
    auto found = findTexture(key);
    return found != _textures.end() ? found->second.get() : nullptr;
}

void TextureCache::removeTextureForKey(std::string_view key)
{
    auto found = findTexture(key);
    if (found != _textures.end())
        _textures.erase(found);
}

void TextureCache::removeAllTextures()
{
    // The map is emptied before the textures are released at the end of the scope, so code run by
    // their release finds an empty cache. The fresh map needs its load factor set again.
    TextureMap textures = std::move(_textures);
    _textures = TextureMap();
    _textures.max_load_factor(0.5f);
}

std::vector<Texture2D*> TextureCache::getTextures() const
{
    std::vector<Texture2D*> textures;
    textures.reserve(_textures.size());
    for (const auto& [key, texture] : _textures)
        textures.push_back(texture.get());
    return textures;
}

void TextureCache::removeUnusedTextures()
{
    for (auto entry = _textures.begin(); entry != _textures.end();)
    {
        // A count of 1 is the cache's own reference. A texture shared with a pending request
        // counts at least 2 and stays.
        if (entry->second->getReferenceCount() == 1)
            entry = _textures.erase(entry);
        else
            ++entry;
    }
}

bool TextureCache::reloadTexture(std::string_view fileName)
{
    const std::string fullPath = fullPathOf(fileName);
    KILN_CHECK_RETURN(!fullPath.empty(), false, logger, "reloadTexture: '{}' not found", fileName);
    auto found = _textures.find(fullPath);
    if (found == _textures.end())
        return addImageWithPixelFormat(fullPath, Texture2D::getDefaultPixelFormat()) != nullptr;
    RefPtr<Image> image = decodedImage(fullPath, false);
    KILN_CHECK_RETURN(image != nullptr, false, logger, "reloadTexture: '{}' does not decode", fullPath);
    // Uploads into the same Texture2D object, so its users see the new content without fetching it
    // again. If the file did not decode, the old content is untouched.
    return found->second->initWithImage(image.get());
}

std::string TextureCache::getTextureKey(const Texture2D* texture) const
{
    for (const auto& [key, cached] : _textures)
    {
        if (cached.get() == texture)
            return key;
    }
    return std::string();
}

std::size_t TextureCache::getTotalBytes() const
{
    // Counts level 0 of each texture, as getByteSize does; further mipmap levels are not included.
    std::size_t bytes = 0;
    for (const auto& entry : _textures)
        bytes += entry.second->getByteSize();
    return bytes;
}

std::string TextureCache::getDebugInfo() const
{
    std::string info;
    std::size_t totalBytes = 0;
    for (const auto& [key, texture] : _textures)
    {
        const std::size_t bits = texture->getBitsPerPixel();
        const std::size_t pixels = static_cast<std::size_t>(texture->getPixelWidth()) *
                                   static_cast<std::size_t>(texture->getPixelHeight());
        // A 512 x 256 texture at 32 bits has 4194304 bits: 524288 bytes for the total, and 512 KB
        // in its line, where the shift by 13 divides by 8 and then by 1024.
        totalBytes += bits * pixels / 8;
        std::string line = StringUtils::format(
            "\"%s\" rc=%d id=%p %d x %d @ %d bpp => %d KB\n", key.c_str(),
            static_cast<int>(texture->getReferenceCount()),
            static_cast<const void*>(texture->getBackendTexture()), texture->getPixelWidth(),
            texture->getPixelHeight(), static_cast<int>(bits), static_cast<int>((bits * pixels) >> 13));
        // Caps the line at 4095 characters, however long the key is.
        info += line.substr(0, 4095);
    }
    info +=
        StringUtils::format("TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
                            static_cast<long>(_textures.size()), static_cast<unsigned long>(totalBytes >> 10),
                            static_cast<double>(totalBytes) / (1024.0 * 1024.0));
    return info;
}

} // namespace kiln
