using System;
using System.Collections;
using System.Reflection;
using KorvaEngine;

namespace Plaza
{
    // A loader whose implementation is downloaded as a module. Only a module that carries the
    // valid signature of a trusted publisher runs (AssemblyVerifier); any failure is logged and PZ
    // then gets no implementation.
    public abstract class DownloadedLoaderBase : MonoBehaviour
    {
        public const string ClassNamespacePrefix = "Plaza.";

        protected abstract string ClassName { get; }

        IEnumerator Start()
        {
            yield return StartCoroutine(LoadClass(ClassName, implementation =>
            {
                PZ.SetImplementation(implementation);
                PZ.OnDllLoaded();
            }));
            Destroy(this);
        }

        // Downloads the module of the class, verifies and loads it, and hands the callback the
        // host object's component of that class.
        public static IEnumerator LoadClass(string className, Action<IPlaza> callback)
        {
            string address = PlazaEndpoints.ModuleUrl(className);
            if (address == null)
            {
                PzDebug.Error("No download address is configured for the social module " + className);
                yield break;
            }
            PzDebug.Info("Loading the social module " + address);
            var request = new WWW(address);
            while (!request.isDone)
                yield return null;
            try
            {
                IPlaza implementation = Instantiate(className, address, request);
                if (implementation != null)
                    callback(implementation);
            }
            finally
            {
                request.Dispose();
            }
        }

        static IPlaza Instantiate(string className, string address, WWW request)
        {
            if (!string.IsNullOrEmpty(request.error))
            {
                PzDebug.Error("The social module " + address + " did not download: " + request.error);
                return null;
            }
            Assembly module = null;
            try
            {
                module = AssemblyVerifier.LoadVerifiedAssembly(request.bytes);
            }
            catch (BadImageFormatException error)
            {
                PzDebug.Error("The social module " + address + " is no module: " + error.Message);
                return null;
            }
            if (module == null)
            {
                PzDebug.Error("The social module " + address + " carries no valid signature of a trusted publisher; it is not run");
                return null;
            }
            Type type = module.GetType(ClassNamespacePrefix + className);
            if (type == null)
            {
                PzDebug.Error("The social module " + address + " holds no class " + ClassNamespacePrefix + className);
                return null;
            }
            if (!typeof(Component).IsAssignableFrom(type))
            {
                PzDebug.Error("The class " + type.FullName + " of " + address + " is no component");
                return null;
            }
            MethodInfo getComponent = typeof(PluginObjectHost).GetMethod("GetComponent").MakeGenericMethod(type);
            var implementation = getComponent.Invoke(null, new object[] { MissingComponentRule.AddNew }) as IPlaza;
            if (implementation == null)
                PzDebug.Error("The class " + type.FullName + " of " + address + " is no social implementation");
            return implementation;
        }
    }
}
