using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.TestRunner
{
    // Runs the NUnit-attributed tests of an assembly loaded in the engine host: every public
    // [Test] method of every [TestFixture] class, each on a new fixture object between its
    // [SetUp] and [TearDown] methods.
    public static class ManagedTestRunner
    {
        public static void Run(string assemblyName, out int passed, out int failed)
        {
            passed = 0;
            failed = 0;
            Assembly tests = null;
            foreach (Assembly loaded in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (loaded.GetName().Name == assemblyName)
                    tests = loaded;
            }
            if (tests == null)
            {
                Console.WriteLine("FAIL: the test assembly " + assemblyName + " is not loaded");
                failed = 1;
                return;
            }

            List<Type> fixtures = new List<Type>();
            foreach (Type type in tests.GetTypes())
            {
                if (type.IsDefined(typeof(TestFixtureAttribute), false))
                    fixtures.Add(type);
            }
            fixtures.Sort((a, b) => string.CompareOrdinal(a.FullName, b.FullName));
            foreach (Type fixture in fixtures)
                RunFixture(fixture, ref passed, ref failed);
        }

        static void RunFixture(Type fixture, ref int passed, ref int failed)
        {
            MethodInfo[] methods = fixture.GetMethods(BindingFlags.Public | BindingFlags.Instance);
            Array.Sort(methods, (a, b) => string.CompareOrdinal(a.Name, b.Name));
            MethodInfo setUp = FindWith(methods, typeof(SetUpAttribute));
            MethodInfo tearDown = FindWith(methods, typeof(TearDownAttribute));
            foreach (MethodInfo test in methods)
            {
                if (!test.IsDefined(typeof(TestAttribute), false))
                    continue;
                string name = fixture.FullName + "." + test.Name;
                Exception failure = RunTest(fixture, setUp, test, tearDown);
                if (failure == null)
                {
                    ++passed;
                    Console.WriteLine("PASS " + name);
                }
                else
                {
                    ++failed;
                    Console.WriteLine("FAIL " + name + ": " + failure);
                }
            }
        }

        static Exception RunTest(Type fixture, MethodInfo setUp, MethodInfo test, MethodInfo tearDown)
        {
            Exception failure = null;
            object instance = null;
            try
            {
                instance = Activator.CreateInstance(fixture);
                if (setUp != null)
                    setUp.Invoke(instance, null);
                test.Invoke(instance, null);
            }
            catch (TargetInvocationException exception)
            {
                failure = exception.InnerException;
            }
            catch (Exception exception)
            {
                failure = exception;
            }
            if (instance != null && tearDown != null)
            {
                try
                {
                    tearDown.Invoke(instance, null);
                }
                catch (TargetInvocationException exception)
                {
                    failure = failure ?? exception.InnerException;
                }
            }
            return failure;
        }

        static MethodInfo FindWith(MethodInfo[] methods, Type attribute)
        {
            foreach (MethodInfo method in methods)
            {
                if (method.IsDefined(attribute, false))
                    return method;
            }
            return null;
        }
    }
}
